// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fs/StateMove.h"
#include "core/fs/FileIo.h"
#include "support/TempTree.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sys/stat.h>

namespace {

// Checks that MoveStateFiles takes just the named files from one folder to another, and that
// StateForCurrentUser picks the state folder from the environment. The move tests build their
// folders in a TTempTree, wrap them in TConfigFolder and pass StateNames as the list to move. The
// list that comes back holds what could not be moved, so an empty one means nothing failed. Read
// and Present then look at both places, and TEnvironment sets the variable that the last test
// depends on.
const std::vector<std::string> StateNames{"/session.mpl", "/Kestrova.running"};

std::string Read(const std::string& path) {
    const std::optional<std::string> text = ReadFileIfExists(path);
    return text ? *text : std::string("<none>");
}

bool Present(const std::string& path) {
    struct stat status {};
    // lstat looks at the link itself, so a link whose target is gone still counts as present; stat
    // would follow it and report nothing there.
    return ::lstat(path.c_str(), &status) == 0;
}

// Sets one environment variable for the life of the object, putting back what was there.
class TEnvironment {
public:
    TEnvironment(const char* name, const char* value) : FName(name) {
        // The old value is copied into a string before setenv or unsetenv runs, because the
        // pointer from getenv may no longer hold it afterwards.
        if (const char* old = std::getenv(name))
            FOld = old;
        // Null removes the variable, while "" sets it to an empty text; the last test needs both
        // states.
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~TEnvironment() {
        // An empty FOld means the variable was not set at all, so it is removed again rather than
        // left behind as an empty one.
        if (FOld)
            ::setenv(FName, FOld->c_str(), 1);
        else
            ::unsetenv(FName);
    }
    // A copy would put the old value back a second time, at the end of its own life.
    TEnvironment(const TEnvironment&) = delete;
    TEnvironment& operator=(const TEnvironment&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; a string literal does.
    const char* FName;
    std::optional<std::string> FOld;
};

} // namespace

TEST(StateMove, TheOldPlacesFilesMoveAndTheSettingsStay) {
    TTempTree tree;
    tree.File("config/kestrova/session.mpl", "the session");
    tree.File("config/kestrova/Kestrova.running", "");
    tree.File("config/kestrova/Kesto.ini", "settings");
    tree.File("config/kestrova/Kesto.flt", "filter");
    tree.File("config/kestrova/Kestrova.conf", "own");
    const TConfigFolder config(tree.Path("config/kestrova"));
    // Nothing under "state" exists yet, so the move has to make three levels of folders.
    const TConfigFolder state(tree.Path("state/deeper/kestrova"));

    EXPECT_TRUE(MoveStateFiles(config, state, StateNames).empty());
    EXPECT_EQ(Read(state.WindowsDirFile("/session.mpl")), "the session");
    // The running file is empty, so its presence is what counts, not its content.
    EXPECT_TRUE(Present(state.WindowsDirFile("/Kestrova.running")));
    for (const char* name : {"/session.mpl", "/Kestrova.running"})
        EXPECT_FALSE(Present(config.WindowsDirFile(name))) << name << " is still in the old place";
    for (const char* name : {"/Kesto.ini", "/Kesto.flt", "/Kestrova.conf"}) {
        EXPECT_TRUE(Present(config.WindowsDirFile(name))) << name << " left the config folder";
        EXPECT_FALSE(Present(state.WindowsDirFile(name))) << name << " went to the state folder";
    }
}

TEST(StateMove, WhatNeedsNoMoveIsLeftAsItIs) {
    struct TCase {
        const char* Name;
        bool OldSession;
        bool NewSession;
        bool SameFolder;
        const char* OldAfter; // what each place holds afterwards
        const char* NewAfter;
        // In the one-folder case this is true because the state path is the config folder, which
        // the test makes itself.
        bool StateFolderMade;
    };
    // The middle case keeps "old" and "new" where they were and still expects an empty list: a
    // file skipped because the new place has its own is not reported as unmoved.
    const TCase cases[] = {
        {"nothing in the old place: no state folder is made", false, false, false, "<none>",
         "<none>", false},
        {"the state folder's own session wins", true, true, false, "old", "new", true},
        {"one folder for both: nothing moves", true, false, true, "old", "old", true},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Name);
        TTempTree tree;
        tree.Folder("config/kestrova");
        if (test.OldSession)
            tree.File("config/kestrova/session.mpl", "old");
        if (test.NewSession)
            tree.File("state/kestrova/session.mpl", "new");
        const TConfigFolder config(tree.Path("config/kestrova"));
        const TConfigFolder state(test.SameFolder ? tree.Path("config/kestrova")
                                                  : tree.Path("state/kestrova"));
        EXPECT_TRUE(MoveStateFiles(config, state, StateNames).empty());
        EXPECT_EQ(Read(config.WindowsDirFile("/session.mpl")), test.OldAfter);
        EXPECT_EQ(Read(state.WindowsDirFile("/session.mpl")), test.NewAfter);
        EXPECT_EQ(Present(state.Path()), test.StateFolderMade);
    }
}

TEST(StateMove, ALinkMovesAsTheLinkAndAFailedMoveLeavesTheFile) {
    TTempTree tree;
    // The link's target lies outside both folders, so a move that followed the link would show up
    // as a change to this file.
    const std::string target = tree.File("mine.mpl", "my own playlist");
    tree.Folder("config/kestrova");
    tree.Link(target, "config/kestrova/session.mpl");
    const TConfigFolder config(tree.Path("config/kestrova"));
    const TConfigFolder state(tree.Path("state/kestrova"));
    EXPECT_TRUE(MoveStateFiles(config, state, StateNames).empty());
    // is_symlink does not follow the link, so a plain copy of the playlist would fail here even
    // though its text is the same.
    EXPECT_TRUE(std::filesystem::is_symlink(state.WindowsDirFile("/session.mpl")));
    EXPECT_EQ(Read(target), "my own playlist");

    // The session has already gone to the state folder, so this is the only named file left, which
    // is why exactly one is reported below.
    tree.File("config/kestrova/Kestrova.running", "");
    // A file where the state folder should be: the folder cannot be made.
    tree.File("blocked", "a file");
    const std::vector<std::string> unmoved =
        MoveStateFiles(config, TConfigFolder(tree.Path("blocked/kestrova")), StateNames);
    ASSERT_EQ(unmoved.size(), 1u);
    EXPECT_NE(unmoved[0].find("Kestrova.running"), std::string::npos) << unmoved[0];
    EXPECT_TRUE(Present(config.WindowsDirFile("/Kestrova.running")));
}

TEST(StateMove, TheStateFolderFollowsTheDesktopsRule) {
    const std::string home = QDir::homePath().toStdString();
    struct TCase {
        const char* Value;
        std::string Folder;
    };
    // Only an absolute value is used, with "/kestrova" added; unset, empty and relative values all
    // fall back to the folder under the home folder.
    const TCase cases[] = {
        {"/tmp/st", "/tmp/st/kestrova"},
        {nullptr, home + "/.local/state/kestrova"},
        {"", home + "/.local/state/kestrova"},
        {"relative/state", home + "/.local/state/kestrova"},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Value ? test.Value : "(unset)");
        // The object has to live until the folder has been asked for; it ends with each round, so
        // the next case starts from the original environment.
        const TEnvironment environment("XDG_STATE_HOME", test.Value);
        EXPECT_EQ(TConfigFolder::StateForCurrentUser().Path(), test.Folder);
    }
}
