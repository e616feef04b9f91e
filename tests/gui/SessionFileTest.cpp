// SPDX-License-Identifier: GPL-3.0-or-later
// The session keeper as the window wires it: the playlist's changes reach it, the close and the
// reset end and forget the session, and a start brings it back through the window's own play
// path. What the keeper itself decides is tested in SessionKeeperTest.
#include "support/PlaylistFixture.h"

#include "core/formats/OwnSettings.h"
#include "core/formats/SessionFormat.h"
#include "core/fs/FileIo.h"
#include "features/SessionKeeper.h"
#include "platform/widgets/ToolbarButton97.h"

#include <QAction>
#include <QDir>

#include <filesystem>

namespace {

// Checks the session through the files the window leaves on disk and picks up again. The saving
// tests start with a window already there, change its playlist, then exit or reset and look at
// what remains. The restoring tests go the other way: they write the files first and create the
// window afterwards, because the start decides from them. Two files matter together: the session
// holds the rows, and the run marker, present from a run's first change until its clean end, tells
// the next start whether the last run ended properly.
class SessionSaving : public PlaylistFixture {
protected:
    // The playlist the session file holds, or nothing when there is no whole one.
    std::optional<TSession> Saved() const {
        // The file is read afresh on each call, so a result shows the disk at that moment. Tests
        // assert that there is a value before they look into it.
        const std::optional<std::string> text = ReadFileIfExists(ConfigFile(SessionFileName));
        return text ? ReadSessionText(*text) : std::nullopt;
    }
};

} // namespace

TEST_F(SessionSaving, ThePlaylistsChangesReachTheKeeper) {
    EXPECT_FALSE(FileExists(ConfigFile(RunMarkerFileName))) << "a start that did nothing";
    AddEntries(2);
    EXPECT_TRUE(FileExists(ConfigFile(RunMarkerFileName))) << "the first change marks the run";
    // The marker is written at once, while the session itself waits for a later save.
    EXPECT_TRUE(Window->SessionKeeper->SavePending());
}

TEST_F(SessionSaving, ACleanExitKeepsTheSessionAndEndsTheRunsMark) {
    AddEntries(2);
    Focus(Items().Item(0));
    Window->Exit1->trigger();
    ASSERT_TRUE(Saved()) << "at once, not 2 s later";
    EXPECT_EQ(Saved()->Entries.size(), 2u);
    EXPECT_EQ(Saved()->Row, 0);
    EXPECT_FALSE(FileExists(ConfigFile(RunMarkerFileName)));
    EXPECT_FALSE(FileExists(ConfigFile(OwnSettingsFileName))) << "nothing of its own was set";
    // The window object outlives its exit here, so rows can still be added; they must neither
    // schedule a save nor bring the marker back.
    AddEntries(1);
    EXPECT_FALSE(Window->SessionKeeper->SavePending()) << "closed: nothing more is kept";
    EXPECT_FALSE(FileExists(ConfigFile(RunMarkerFileName)));
}

TEST_F(SessionSaving, AnExitThatCannotSaveTheSettingsKeepsTheSessionButNotACleanEnd) {
    AddEntries(2);
    // A folder in the place of the settings file makes writing that file fail.
    std::filesystem::create_directories(ConfigFile(SettingsFileName));
    Window->Exit1->trigger();
    ASSERT_EQ(Dialogs.Boxes.size(), 1u) << "the settings' failure is reported";
    ASSERT_TRUE(Saved()) << "the session is kept all the same";
    EXPECT_EQ(Saved()->Entries.size(), 2u);
    // The marker stays, so the next start treats this run as one that did not end cleanly.
    EXPECT_TRUE(FileExists(ConfigFile(RunMarkerFileName)));
    AddEntries(1);
    EXPECT_TRUE(Window->SessionKeeper->SavePending()) << "the window is still there";
}

TEST_F(SessionSaving, AResetThrowsTheSessionAway) {
    AddEntries(2);
    // Saves now instead of waiting, so that the reset has a file to remove.
    Window->SessionKeeper->Save();
    ASSERT_TRUE(Saved());
    // The answer has to be in place before the reset asks its question.
    Dialogs.Answers = {TMsgResult::Yes};
    Window->ResetKestrova1->trigger();
    EXPECT_FALSE(FileExists(ConfigFile(SessionFileName)));
    EXPECT_FALSE(FileExists(ConfigFile(RunMarkerFileName))) << "the next start is a first start";
    AddEntries(1);
    EXPECT_FALSE(FileExists(ConfigFile(RunMarkerFileName))) << "reset: nothing more is kept";
}

namespace {

// Builds on the fixture without a playlist, since the window may be created only after Prepare has
// laid out the files.
class SessionRestoring : public WindowFixture {
protected:
    // Empties the config folder first, so that no file of an earlier case decides the next one.
    // The saved session is the same each time: row 1, playing, 1500 ms into an entry of 3000 ms.
    // Only the setting and the marker differ.
    void Prepare(bool restoreChosen, bool markerLeft) {
        std::filesystem::remove_all(ConfigPath());
        QDir().mkpath(QString::fromStdString(ConfigPath()));
        TSession session;
        // The third path is given no length in Media below, yet its row has to come back with the
        // others and without a message.
        session.Entries = {{"One", "/music/1.wav"}, {"Two", "/music/2.wav"}, {"Gone", "/x/3.wav"}};
        session.Row = 1;
        session.PositionMs = 1500;
        session.Playing = true;
        ReplaceFile(ConfigFile(SessionFileName), SessionFileText(session));
        if (markerLeft)
            ReplaceFile(ConfigFile(RunMarkerFileName), "1\r\n");
        if (restoreChosen)
            ReplaceFile(ConfigFile(OwnSettingsFileName), "[Session]\nRestore=true\n");
        Media.Lengths["/music/1.wav"] = 3000;
        Media.Lengths["/music/2.wav"] = 3000;
    }
};

} // namespace

TEST_F(SessionRestoring, AStartBringsTheSessionBackAsTheWindowsCurrentEntryAndPlaysItAsItsOwn) {
    // Either the setting or a leftover marker brings the rows back. After an unclean end the entry
    // is only made current and does not play, although the session says it was playing.
    const struct {
        const char* name;
        bool restoreChosen;
        bool markerLeft;
        bool plays;
    } cases[] = {
        {"chosen, after a clean end", true, false, true},
        {"an unclean end", false, true, false},
    };
    for (const auto& c : cases) {
        Prepare(c.restoreChosen, c.markerLeft);
        TKestrova& window = CreateWindow();
        const TListItems& items = *window.FileList->Items();
        EXPECT_TRUE(Dialogs.Boxes.empty()) << c.name;
        EXPECT_EQ(items.Count(), 3) << c.name;
        ASSERT_NE(items.Focused(), nullptr) << c.name;
        EXPECT_EQ(items.Focused()->Index(), 1) << c.name;
        EXPECT_EQ(window.CurrentIndex, 1) << c.name;
        EXPECT_TRUE(window.Play->isEnabled()) << c.name << ": the rows' commands are usable";
        EXPECT_EQ(Media.Mode() == mpPlaying, c.plays) << c.name;
        if (c.plays) {
            EXPECT_EQ(Media.OpenPath(), "/music/2.wav") << c.name;
            EXPECT_EQ(Media.Position(), 1500) << c.name << ": where it was";
            EXPECT_EQ(window.windowTitle(), TKestrova::Caption + QStringLiteral(" [Two]"))
                << c.name;
        }
        // Bringing a session back marks the new run, unlike a start that did nothing.
        EXPECT_TRUE(FileExists(ConfigFile(RunMarkerFileName))) << c.name;
        // Ends this window before the next case replaces its files; the references window and
        // items are not valid after this.
        Window.reset();
    }
}

// Given a state folder apart from the config folder, the window keeps its session and run marker
// there; a start that finds them where an earlier release kept them moves them first, so the
// session of a run that did not end cleanly still comes back.
TEST_F(SessionRestoring, TheStateFolderHoldsTheSessionAndTakesItFromTheConfigFolder) {
    TTempTree stateHome;
    // Has to be set before the window is created, as the start already moves the files.
    StatePath = stateHome.Path("kestrova");
    // The name is appended as it is, so any separator must already be part of StatePath.
    const auto inState = [this](const char* name) { return *StatePath + name; };

    // Restoring is not chosen, so the rows come back only if the start also finds the old marker,
    // not just the session.
    Prepare(false, true);
    // An empty settings file stands beside the other two, to show that the move leaves it in the
    // config folder.
    ReplaceFile(ConfigFile(SettingsFileName), "");
    TKestrova& window = CreateWindow();
    EXPECT_EQ(window.FileList->Items()->Count(), 3) << "the moved session came back";
    for (const char* name : {SessionFileName, RunMarkerFileName}) {
        EXPECT_FALSE(FileExists(ConfigFile(name))) << name << " is left in the config folder";
        EXPECT_TRUE(FileExists(inState(name))) << name << " is not in the state folder";
    }
    window.Exit1->trigger();
    Window.reset();
    EXPECT_TRUE(FileExists(inState(SessionFileName))) << "the exit kept the session";
    EXPECT_FALSE(FileExists(inState(RunMarkerFileName))) << "and ended the run's mark";
    EXPECT_FALSE(FileExists(ConfigFile(SessionFileName))) << "never in the config folder";
    EXPECT_TRUE(FileExists(ConfigFile(SettingsFileName))) << "the settings stay where they are";
}
