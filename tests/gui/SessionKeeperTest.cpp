// SPDX-License-Identifier: GPL-3.0-or-later
// The session keeper on a playlist view and a player of its own, with no main window: when it
// writes the session, what a start brings back, and how it reports what it cannot do.
#include "features/SessionKeeper.h"
#include "support/FakeDialogs.h"
#include "support/FakeMediaDevice.h"

#include "core/formats/OwnSettings.h"
#include "core/formats/SessionFormat.h"
#include "core/fs/FileIo.h"
#include "core/fs/ShellInfo.h"
#include "core/media/TMediaPlayer.h"
#include "core/rows/TListItems.h"
#include "core/text/Exceptions.h"
#include "fileviews/FileListView.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using TEntries = std::vector<std::pair<std::string, std::string>>;

// Flattens a list to caption and first subitem, the path, in row order, so that a whole list can
// be held against a TEntries literal or a session's entries in one comparison.
TEntries RowsOf(const TListItems& items) {
    TEntries rows;
    for (int i = 0; i < items.Count(); ++i)
        rows.emplace_back(items.Item(i)->Caption(), items.Item(i)->SubItem(0));
    return rows;
}

// What a keeper works on, and what it had its window do. The keeper is made on first use, once
// the test has put the files of the last run in place, as a start finds them.
class TKeeperRig {
public:
    // Reads and creates nothing yet. The folder comes without a trailing separator, and file names
    // are appended to it as they are.
    explicit TKeeperRig(std::string folder) : Folder(std::move(folder)) {}

    // Makes the keeper once and returns the same one after that. The settings are made before it
    // because the keeper is handed them, and the hooks and the clock capture this rig, so a rig
    // must stay where it was built.
    TSessionKeeper& Keeper() {
        if (!FKeeper) {
            Settings = std::make_unique<TOwnSettings>(TConfigFolder(Folder));
            TSessionHooks hooks;
            // Read at each call rather than copied, so a test can set Ended long after the keeper
            // was made.
            hooks.Ended = [this] { return Ended; };
            // Stands in for a load without adding rows: it notes the path and whether the run
            // marker was there at that moment. A start that loads the default playlist therefore
            // still leaves the list empty.
            hooks.LoadPlayList = [this](const std::string& path) {
                Loaded.push_back(path);
                MarkedAtLoad = FileExists(File(RunMarkerFileName));
            };
            hooks.MakeCurrent = [this](const TListItem& row) {
                MadeCurrent.push_back(row.Index());
            };
            // Drives the real player on the fake device, so tests can check the device's mode and
            // position as well as the caption noted here. It sets no position of its own.
            hooks.PlayRow = [this](const TListItem& row) {
                Played.push_back(row.Caption());
                Player.SetFileName(row.SubItem(0));
                Player.Open();
                Player.Play();
            };
            // The clock handed over is Now, so the keeper's waiting times pass when a test says so
            // and no test has to sleep.
            FKeeper = std::make_unique<TSessionKeeper>(
                Rows, Player, TConfigFolder(Folder), *Settings, Dialogs, nullptr,
                [this] { return Now; }, std::move(hooks));
        }
        return *FKeeper;
    }

    std::string File(const char* name) const { return Folder + name; }
    TListItems& Items() { return *Rows.Items(); }
    // Entries "A", "B", ... with paths "/music/a.wav", ..., each 3 s long.
    void AddEntries(int count) {
        for (int i = 0; i < count; ++i) {
            // The letter follows from the rows already there, so a second call carries on: with
            // two rows in the list the next entry is "C" with "/music/c.wav". This holds for up to
            // 26 rows.
            const char letter = static_cast<char>('a' + Items().Count());
            AddEntry(std::string(1, static_cast<char>(letter - 'a' + 'A')),
                     std::string("/music/") + letter + ".wav");
        }
    }
    // Gives the path a length of 3000 ms on the fake device before the row exists, then adds the
    // row and fills it in. The clock does not move meanwhile, so all of it happens at one moment
    // for the keeper.
    void AddEntry(const std::string& caption, const std::string& path) {
        Media.Lengths[path] = 3000;
        TListItem* row = Items().Add();
        row->SetCaption(caption);
        row->SetSubItems({path});
    }
    // Moves the clock on and lets the keeper's timer look.
    void After(std::int64_t ms) {
        // The clock moves first and the keeper then looks once, at the new time. After(60000) is
        // thus a single look a minute later, not a minute of looks; a test that needs looks in
        // between has to call this in smaller steps.
        Now += ms;
        Keeper().Tick();
    }
    // Reads the file afresh at each call. The result is empty both when there is no file and when
    // its text gives no session, so a test that must tell these apart has to ask for the file
    // itself.
    std::optional<TSession> Saved() const {
        const std::optional<std::string> text = ReadFileIfExists(File(SessionFileName));
        return text ? ReadSessionText(*text) : std::nullopt;
    }

    std::string Folder;
    // The view is built on the shell and the filter and the player on the device, so each of these
    // is declared ahead of what uses it.
    TShellInfo Shell;
    TFileTypeFilter Filter; // off: every file becomes a row
    TFileView Rows{Shell, Filter};
    TFakeMediaDevice Media;
    TMediaPlayer Player{Media};
    TFakeDialogs Dialogs;
    // Milliseconds on the keeper's clock. Tests measure differences from it, so the starting value
    // itself does not matter.
    std::int64_t Now = 1000000;
    bool Ended = false;
    std::vector<std::string> Loaded;
    // Whether the run was marked when the last playlist was loaded.
    bool MarkedAtLoad = false;
    std::vector<int> MadeCurrent;
    std::vector<std::string> Played;
    // Null until Keeper() has run, so a test that sets a value here must have asked for the keeper
    // first.
    std::unique_ptr<TOwnSettings> Settings;

private:
    // Declared last and so destroyed first, while the rows, the player, the dialogs and the
    // settings it was given still exist.
    std::unique_ptr<TSessionKeeper> FKeeper;
};

// Makes the keeper before the test body runs, so that it is there for the first edit. The config
// folder is only a name below a fresh temporary folder at that point; a test that puts something
// into it by hand must see that it exists.
class SessionKeeper : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        Rig.Keeper();
    }
    std::string ConfigPath() const {
        return (Dir.path() + QStringLiteral("/kestrova")).toStdString();
    }

    QTemporaryDir Dir;
    // Must follow Dir: the initializer calls ConfigPath(), which asks Dir for its path.
    TKeeperRig Rig{ConfigPath()};
};

} // namespace

// The times run like this: the entries come at 0, the new current row at 1999, and the look at
// 3998 finds only 1999 ms of quiet. One more millisecond makes it 2000, and the session is
// written.
TEST_F(SessionKeeper, EditsAreKeptTwoSecondsAfterTheLastOneWithTheRowAndWhetherItPlays) {
    EXPECT_FALSE(FileExists(Rig.File(RunMarkerFileName))) << "nothing happened yet";
    Rig.AddEntries(3);
    // The change is pending from the edit itself, before the timer has looked at all.
    EXPECT_TRUE(Rig.Keeper().SavePending());
    Rig.After(1999);
    EXPECT_FALSE(Rig.Saved()) << "not before the playlist has been quiet for 2 s";
    EXPECT_TRUE(FileExists(Rig.File(RunMarkerFileName))) << "the first change marks the run";
    Rig.Items().SetFocused(Rig.Items().Item(1));
    Rig.Player.SetFileName("/music/b.wav");
    Rig.Player.Open();
    Rig.Player.Play();
    // Moves the fake device's time and not the keeper's, so the position to be saved becomes 700
    // ms while the quiet time stays as it was.
    Rig.Media.Advance(700);
    Rig.After(1999);
    EXPECT_FALSE(Rig.Saved()) << "a new current row is a change of its own";
    Rig.After(1);
    ASSERT_TRUE(Rig.Saved());
    EXPECT_EQ(Rig.Saved()->Entries,
              (TEntries{{"A", "/music/a.wav"}, {"B", "/music/b.wav"}, {"C", "/music/c.wav"}}));
    EXPECT_EQ(Rig.Saved()->Row, 1);
    EXPECT_TRUE(Rig.Saved()->Playing);
    EXPECT_EQ(Rig.Saved()->PositionMs, 700);
    EXPECT_FALSE(Rig.Keeper().SavePending()) << "nothing left to save";
    // The write leaves no file behind under its temporary name.
    EXPECT_FALSE(FileExists(SaveTempName(Rig.File(SessionFileName))));
}

// An edit every second means the quiet time does not get past 1 s, so the 2 s rule cannot cause a
// write here. What writes is the limit counted from the first edit.
TEST_F(SessionKeeper, EditsThatNeverPauseAreKeptThirtySecondsAfterTheFirst) {
    const std::int64_t first = Rig.Now;
    for (int second = 0; second < 30; ++second) {
        Rig.AddEntry("E" + std::to_string(second), "/music/" + std::to_string(second) + ".wav");
        Rig.After(500);
        ASSERT_FALSE(Rig.Saved()) << second << " s";
        Rig.After(500);
        // The last entry comes at 29000 ms, and the look at 29500 still finds nothing. The second
        // look of that round is at 30000 and is the one that writes, so it is left out of this
        // check.
        if (second < 29) {
            ASSERT_FALSE(Rig.Saved()) << second << ".5 s";
        }
    }
    ASSERT_TRUE(Rig.Saved());
    EXPECT_EQ(Rig.Now - first, 30000);
    // The entry added one second before the write is in it too: the limit saves the list as it
    // stands, not as it was when last quiet.
    EXPECT_EQ(Rig.Saved()->Entries.size(), 30u);
}

TEST_F(SessionKeeper, SelectingOtherRowsIsNoChangeButANewCurrentRowIs) {
    Rig.AddEntries(3);
    Rig.Items().SetFocused(Rig.Items().Item(0));
    Rig.After(2000);
    ASSERT_EQ(Rig.Saved()->Row, 0);
    // Selects without moving the focus. The session's row is the focused one, so there is nothing
    // new to write.
    Rig.Items().Item(2)->SetSelected(true);
    EXPECT_FALSE(Rig.Keeper().SavePending());
    Rig.Items().SetFocused(Rig.Items().Item(2));
    EXPECT_TRUE(Rig.Keeper().SavePending());
    Rig.After(2000);
    EXPECT_EQ(Rig.Saved()->Row, 2);
}

// A list inside BeginUpdate may be half filled, and writing it would replace a good session with a
// part of one.
TEST_F(SessionKeeper, RowsOfALoadStillUnderWayAreNeverWritten) {
    Rig.AddEntries(2);
    Rig.After(2000);
    ASSERT_EQ(Rig.Saved()->Entries.size(), 2u);
    Rig.Items().BeginUpdate(); // a load that lets pending messages run
    Rig.AddEntry("half", "/music/half.wav");
    // One minute is past both the 2 s of quiet and the 30 s limit, so the open update is all that
    // holds the write back. The file keeps the two entries from before.
    Rig.After(60000);
    EXPECT_EQ(Rig.Saved()->Entries.size(), 2u) << "however long the load takes";
    Rig.AddEntry("whole", "/music/whole.wav");
    Rig.Items().EndUpdate();
    Rig.After(2000);
    // The two from before, and both rows added during the update: the edits made meanwhile were
    // held back, not lost.
    EXPECT_EQ(Rig.Saved()->Entries.size(), 4u);
}

TEST_F(SessionKeeper, AWriteThatFailsIsTriedAgainAndReportedOnce) {
    Rig.AddEntries(1);
    // With a plain file where the folder should be, no file can be created below that path, so the
    // write fails whatever rights the test runs with.
    std::filesystem::remove_all(ConfigPath());
    ReplaceFile(ConfigPath(), "in the way");
    Rig.After(2000);
    ASSERT_EQ(Rig.Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Rig.Dialogs.Boxes[0].Icon, TMsgIcon::Warning);
    EXPECT_EQ(Rig.Dialogs.Boxes[0].Text.toStdString(),
              "The playlist could not be kept for the next start:\n\nCannot create file " +
                  Rig.File(SessionFileName) + ".");
    // Ten more looks a minute apart, all with the obstacle still there. The save has to stay
    // pending through them, or the later success could not happen.
    for (int i = 0; i < 10; ++i)
        Rig.After(60000);
    EXPECT_EQ(Rig.Dialogs.Boxes.size(), 1u) << "the retries fail without a word";
    EXPECT_TRUE(Rig.Keeper().SavePending());
    // Takes the obstacle away without putting the folder back, so the write that succeeds must
    // also create the folder.
    std::filesystem::remove(ConfigPath());
    Rig.After(60000);
    ASSERT_TRUE(Rig.Saved()) << "a retry that can write writes";
    EXPECT_EQ(Rig.Saved()->Entries.size(), 1u);
    // A new edit is needed to give the keeper something to fail at, since the retry above left
    // nothing pending.
    Rig.AddEntries(1);
    std::filesystem::remove_all(ConfigPath());
    ReplaceFile(ConfigPath(), "in the way");
    Rig.After(2000);
    EXPECT_EQ(Rig.Dialogs.Boxes.size(), 2u) << "a failure after a success is said again";
}

TEST_F(SessionKeeper, NothingIsKeptOnceTheProgramHasEnded) {
    Rig.AddEntries(1);
    ASSERT_TRUE(Rig.Keeper().SavePending());
    // Set while a save is pending, so the next look has to drop that save and not carry it out.
    Rig.Ended = true;
    Rig.After(2000);
    EXPECT_FALSE(Rig.Saved());
    EXPECT_FALSE(Rig.Keeper().SavePending());
    Rig.AddEntries(1);
    EXPECT_FALSE(Rig.Keeper().SavePending());
}

TEST_F(SessionKeeper, NothingMarksAStartThatEndsBeforeAnyChange) {
    // Set before the first edit. Without it the same edit would mark the run at once, as other
    // tests here rely on.
    Rig.Ended = true;
    Rig.AddEntries(1);
    EXPECT_FALSE(FileExists(Rig.File(RunMarkerFileName)));
}

// Each pass works on a rig of its own over an emptied folder, so the second cannot pass on files
// of the first. The fixture's own keeper shares the path but has seen no change.
TEST_F(SessionKeeper, AnEndWritesAtOnceWithTheOwnSettingsAndOnlyACleanOneEndsTheRunsMark) {
    for (const bool cleanEnd : {true, false}) {
        std::filesystem::remove_all(ConfigPath());
        TKeeperRig rig(ConfigPath());
        rig.Keeper();
        rig.AddEntries(2);
        rig.Items().SetFocused(rig.Items().Item(0));
        rig.Settings->SetValue(OwnKeys::RestoreSession, true);
        // After() is not called in this test, so the clock stands still and the session can only
        // have been written by End itself.
        rig.Keeper().End(cleanEnd, TSessionReport::Box);
        ASSERT_TRUE(rig.Saved()) << cleanEnd << ": at once, not 2 s later";
        EXPECT_EQ(rig.Saved()->Entries.size(), 2u) << cleanEnd;
        EXPECT_EQ(rig.Saved()->Row, 0) << cleanEnd;
        EXPECT_FALSE(rig.Keeper().SavePending()) << cleanEnd;
        EXPECT_EQ(FileExists(rig.File(RunMarkerFileName)), !cleanEnd) << cleanEnd;
        // A second settings object reads the file again; asking the rig's own would only show the
        // value still in memory.
        EXPECT_TRUE(TOwnSettings(TConfigFolder(ConfigPath())).Value(OwnKeys::RestoreSession))
            << cleanEnd;
    }
}

// The session is the keeper's own: a close goes on without it, told once where nobody may
// answer a box (the system ending the program) on standard error instead.
TEST_F(SessionKeeper, AnEndThatCannotKeepTheSessionSaysSoOnceAndGoesOn) {
    for (const TSessionReport report : {TSessionReport::Box, TSessionReport::StandardError}) {
        std::filesystem::remove_all(ConfigPath());
        TKeeperRig rig(ConfigPath());
        rig.Keeper();
        rig.AddEntries(1);
        ASSERT_TRUE(FileExists(rig.File(RunMarkerFileName)));
        // A folder under the session file's name blocks that one file. The config folder around it
        // stays writable, so the own settings can still be written and the run marker removed.
        std::filesystem::create_directory(rig.File(SessionFileName));
        rig.Settings->SetValue(OwnKeys::RestoreSession, true);
        EXPECT_NO_THROW(rig.Keeper().End(true, report));
        // For a report on standard error the test checks that no box appears; the text written
        // there is not looked at.
        const std::size_t boxes = report == TSessionReport::Box ? 1u : 0u;
        ASSERT_EQ(rig.Dialogs.Boxes.size(), boxes);
        if (boxes) {
            EXPECT_EQ(rig.Dialogs.Boxes[0].Icon, TMsgIcon::Warning);
            EXPECT_EQ(rig.Dialogs.Boxes[0].Buttons, TMsgButtons::Ok);
            EXPECT_EQ(rig.Dialogs.Boxes[0].Text.toStdString(),
                      "The playlist could not be kept for the next start:\n\nCannot create file " +
                          rig.File(SessionFileName) + ".");
        }
        EXPECT_TRUE(TOwnSettings(TConfigFolder(ConfigPath())).Value(OwnKeys::RestoreSession))
            << "the own settings are written all the same";
        EXPECT_FALSE(FileExists(rig.File(RunMarkerFileName))) << "the run ended cleanly";
        // A close that failed elsewhere and is tried again.
        EXPECT_NO_THROW(rig.Keeper().End(false, TSessionReport::Box));
        EXPECT_EQ(rig.Dialogs.Boxes.size(), boxes) << "said once, not at every end";
    }
}

// The own settings are the user's choices, not the session: losing them is the close's to ask
// about.
TEST_F(SessionKeeper, AnEndThatCannotWriteTheOwnSettingsRaisesAfterKeepingTheSession) {
    Rig.AddEntries(1);
    // Blocks only the own settings file, so the session beside it can be written and the error
    // must come from the settings.
    std::filesystem::create_directory(Rig.File(OwnSettingsFileName));
    Rig.Settings->SetValue(OwnKeys::RestoreSession, true);
    // End is told the end is clean, yet the marker must survive, which requires the settings to be
    // written before the marker is removed.
    EXPECT_THROW(Rig.Keeper().End(true, TSessionReport::Box), EFCreateError);
    EXPECT_TRUE(Rig.Dialogs.Boxes.empty()) << "the close reports it";
    ASSERT_TRUE(Rig.Saved()) << "the session was kept first";
    EXPECT_EQ(Rig.Saved()->Entries.size(), 1u);
    EXPECT_TRUE(FileExists(Rig.File(RunMarkerFileName))) << "a close that failed is no clean end";
}

TEST_F(SessionKeeper, ForgettingThrowsTheSessionAndTheRunsMarkAway) {
    Rig.AddEntries(2);
    Rig.After(2000);
    ASSERT_TRUE(Rig.Saved());
    // Leaves a save pending on purpose. If Forget removed only the files, this change would bring
    // the session back at a later look.
    Rig.AddEntries(1);
    Rig.Keeper().Forget();
    EXPECT_FALSE(FileExists(Rig.File(SessionFileName)));
    EXPECT_FALSE(FileExists(Rig.File(RunMarkerFileName))) << "the next start is a first start";
    EXPECT_FALSE(Rig.Keeper().SavePending());
}

namespace {

// How the session file is found: as written, absent, present but impossible to read as a file, or
// cut short at its end.
enum class TLastSession { Whole, None, Unreadable, NotWhole };

// The tests fill this by position, as in {Whole, true, false, true}, so the order of the fields
// must not change. A last value left out means that the run was playing.
struct TLastRun {
    TLastSession Session = TLastSession::Whole;
    bool RestoreChosen = false;
    bool MarkerLeft = false;
    bool WasPlaying = true;
};

// The tests create none of these files on disk. Rows come back from what the session says, and a
// path that leads nowhere keeps its row like the others.
const TEntries LastEntries{{"One", "/music/1.wav"}, {"Two", "/music/2.wav"}, {"Gone", "/x/3.wav"}};

// Puts the files of the last run in place: its session (row 1, 1.5 s in), the run marker if it
// did not end, and the own settings.
void Prepare(const std::string& folder, const TLastRun& run) {
    // Starts from an empty folder, so nothing a former case left, such as a marker, can decide the
    // next one. It must run before the rig's keeper is made.
    std::filesystem::remove_all(folder);
    QDir().mkpath(QString::fromStdString(folder));
    TSession session;
    session.Entries = LastEntries;
    session.Row = 1;
    session.PositionMs = 1500;
    session.Playing = run.WasPlaying;
    const std::string text = SessionFileText(session);
    if (run.Session == TLastSession::Whole)
        ReplaceFile(folder + SessionFileName, text);
    // Taking four characters off the end reaches into the last entry, while the first line still
    // announces all three.
    if (run.Session == TLastSession::NotWhole)
        ReplaceFile(folder + SessionFileName, text.substr(0, text.size() - 4));
    // A folder in the file's place exists but cannot be read as a file, which differs from having
    // no session at all.
    if (run.Session == TLastSession::Unreadable)
        std::filesystem::create_directory(folder + SessionFileName);
    if (run.MarkerLeft)
        ReplaceFile(folder + RunMarkerFileName, "1\r\n");
    if (run.RestoreChosen)
        ReplaceFile(folder + OwnSettingsFileName, "[Session]\nRestore=true\n");
}

// Has no rig, unlike the other fixture: each case first prepares its folder and then makes a rig
// that finds the files there.
class SessionStart : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }
    std::string ConfigPath() const {
        return (Dir.path() + QStringLiteral("/kestrova")).toStdString();
    }

    QTemporaryDir Dir;
};

} // namespace

// Two questions are kept apart. The session is restored if the user chose it or if the marker
// shows that the last run did not end; playing goes on only by choice after a clean end, and only
// if the run was playing.
TEST_F(SessionStart, TheSessionComesBackByChoiceOrAfterAnUncleanEndButOnlyThenPlaysOn) {
    using enum TLastSession;
    const std::string defaultList = "/lists/default.mpl";
    const struct {
        const char* name;
        TLastRun run;
        // Compared with what the load hook was asked for. An empty one means that there is nothing
        // to load in place of a session.
        std::string defaultPlayList;
        bool filesGiven;
        bool restored;
        // Implies restored. With a marker left it is false even where restoring was chosen and the
        // run was playing.
        bool plays;
        bool loadsDefault;
    } cases[] = {
        {"neither: the default playlist starts",
         {Whole, false, false},
         defaultList,
         false,
         false,
         false,
         true},
        {"neither, no default playlist: nothing",
         {Whole, false, false},
         "",
         false,
         false,
         false,
         false},
        {"neither, files given: no default playlist",
         {Whole, false, false},
         defaultList,
         true,
         false,
         false,
         false},
        {"chosen, after a clean end, playing",
         {Whole, true, false, true},
         defaultList,
         false,
         true,
         true,
         false},
        {"chosen, after a clean end, stopped",
         {Whole, true, false, false},
         defaultList,
         false,
         true,
         false,
         false},
        {"chosen, no session: the default playlist",
         {None, true, false},
         defaultList,
         false,
         false,
         false,
         true},
        {"chosen, a session that cannot be read: the default playlist",
         {Unreadable, true, false},
         defaultList,
         false,
         false,
         false,
         true},
        {"an unclean end, not chosen",
         {Whole, false, true},
         defaultList,
         false,
         true,
         false,
         false},
        {"an unclean end, chosen", {Whole, true, true}, defaultList, false, true, false, false},
        {"an unclean end, no session: nothing starts by itself",
         {None, false, true},
         defaultList,
         false,
         false,
         false,
         false},
    };
    for (const auto& c : cases) {
        Prepare(ConfigPath(), c.run);
        TKeeperRig rig(ConfigPath());
        // The device needs a length for the row that may be played; the other two entries are
        // never opened here.
        rig.Media.Lengths["/music/2.wav"] = 3000;
        rig.Keeper().Start(c.defaultPlayList, c.filesGiven);
        EXPECT_TRUE(rig.Dialogs.Boxes.empty()) << c.name;
        if (c.restored) {
            EXPECT_EQ(RowsOf(rig.Items()), LastEntries) << c.name;
            ASSERT_NE(rig.Items().Focused(), nullptr) << c.name;
            EXPECT_EQ(rig.Items().Focused()->Index(), 1) << c.name;
            EXPECT_TRUE(rig.Items().Focused()->Selected()) << c.name;
            EXPECT_EQ(rig.MadeCurrent, std::vector<int>{1}) << c.name;
            // The player has the file set even where nothing plays, so the row is ready to be
            // played.
            EXPECT_EQ(rig.Player.FileName(), "/music/2.wav") << c.name;
            EXPECT_FALSE(rig.Keeper().SavePending()) << c.name << ": the file holds it already";
        } else {
            // Holds for the default playlist too, because the rig's hook only notes its path.
            EXPECT_EQ(rig.Items().Count(), 0) << c.name;
            EXPECT_TRUE(rig.MadeCurrent.empty()) << c.name;
        }
        EXPECT_EQ(rig.Played,
                  c.plays ? std::vector<std::string>{"Two"} : std::vector<std::string>{})
            << c.name;
        EXPECT_EQ(rig.Media.Mode() == mpPlaying, c.plays) << c.name;
        if (c.plays) {
            // The hook that plays a row starts it without a position, so the 1500 ms come from the
            // keeper, out of the session.
            EXPECT_EQ(rig.Media.Position(), 1500) << c.name << ": where it was";
        }
        EXPECT_EQ(rig.Loaded, c.loadsDefault ? std::vector<std::string>{defaultList}
                                             : std::vector<std::string>{})
            << c.name;
        if (c.loadsDefault) {
            EXPECT_TRUE(rig.MarkedAtLoad) << c.name << ": marked before anything plays";
        }
        // A run is marked once it holds a playlist to lose; a start that did nothing is not.
        EXPECT_EQ(FileExists(rig.File(RunMarkerFileName)),
                  c.run.MarkerLeft || c.restored || c.loadsDefault)
            << c.name;
    }
}

// Goes from the damaged file to the box, the copy and the rows, and then to the write that
// replaces the file. A damaged session is thus copied aside before anything may overwrite it.
TEST_F(SessionStart, ADamagedSessionBringsBackWhatWasReadWholeSaysWhatWasLostAndIsKept) {
    const std::string folder = ConfigPath();
    const std::string userList = Dir.path().toStdString() + "/mine.mpl";
    const std::string kept = " The file is kept as " + folder + DamagedSessionFileName + ".";
    const struct {
        const char* name;
        TLastSession session;
        bool markerLeft;
        // Where this holds NUL characters its length is given, since a plain literal would end at
        // the first of them: 18 characters and 4 NULs make 22.
        std::string written; // in place of the session Prepare writes
        TEntries restored;
        std::string box;
    } cases[] = {
        // The last entry's path line was cut: the two before it come back.
        {"cut, after an unclean end", TLastSession::NotWhole, true, "",
         TEntries(LastEntries.begin(), LastEntries.begin() + 2),
         "The playlist of the last run was damaged: 1 of its 3 entries could not be brought "
         "back." +
             kept},
        {"cut, restoring chosen", TLastSession::NotWhole, false, "",
         TEntries(LastEntries.begin(), LastEntries.begin() + 2),
         "The playlist of the last run was damaged: 1 of its 3 entries could not be brought "
         "back." +
             kept},
        {"nothing after the first line, after a clean end",
         TLastSession::None,
         false,
         "Kestrova v1.1 Session entries=3 bytes=50 row=0 position=0 playing=0\r\n",
         {},
         "The playlist of the last run was damaged: 3 of its 3 entries could not be brought "
         "back." +
             kept},
        {"no session's first line",
         TLastSession::None,
         true,
         std::string("Kestrova v1.1 Sess\0\0\0\0", 22),
         {},
         "The playlist of the last run could not be brought back: " + folder + SessionFileName +
             " is not a whole session file." + kept},
    };
    for (const auto& c : cases) {
        // Restoring is chosen and the run was playing in each case, so the marker alone decides
        // whether playing goes on.
        Prepare(folder, {c.session, true, c.markerLeft, true});
        if (!c.written.empty())
            ReplaceFile(folder + SessionFileName, c.written);
        // A link in the copy's place is replaced as the session's own is.
        ReplaceFile(userList, "mine");
        ::symlink(userList.c_str(), (folder + DamagedSessionFileName).c_str());
        // Taken before the keeper exists, so that the copy and the untouched original can be
        // compared with it byte for byte.
        const std::optional<std::string> before = ReadFileIfExists(folder + SessionFileName);
        TKeeperRig rig(folder);
        rig.Media.Lengths["/music/2.wav"] = 3000;
        rig.Keeper().Start("/lists/default.mpl", false);
        ASSERT_EQ(rig.Dialogs.Boxes.size(), 1u) << c.name;
        EXPECT_EQ(rig.Dialogs.Boxes[0].Icon, TMsgIcon::Warning) << c.name;
        EXPECT_EQ(rig.Dialogs.Boxes[0].Text.toStdString(), c.box) << c.name;
        EXPECT_EQ(RowsOf(rig.Items()), c.restored) << c.name;
        EXPECT_EQ(ReadFileIfExists(folder + DamagedSessionFileName), before) << c.name;
        EXPECT_EQ(ReadFileIfExists(userList), std::optional<std::string>("mine")) << c.name;
        EXPECT_EQ(ReadFileIfExists(folder + SessionFileName), before)
            << c.name << ": the damaged file stays until what came back is written";
        if (c.restored.empty()) {
            // The start goes on as without a session: after an unclean end nothing starts by
            // itself, after a clean one the default playlist does.
            EXPECT_EQ(rig.Loaded.size(), c.markerLeft ? 0u : 1u) << c.name;
            // With no row brought back there is no focus to check and nothing to write in the
            // file's place.
            continue;
        }
        ASSERT_NE(rig.Items().Focused(), nullptr) << c.name;
        EXPECT_EQ(rig.Items().Focused()->Index(), 1) << c.name << ": the row came back too";
        // The list is two rows long and row 1 is "Two", so damage behind the current row does not
        // stop playing from going on after a clean end.
        EXPECT_EQ(rig.Played,
                  c.markerLeft ? std::vector<std::string>{} : std::vector<std::string>{"Two"})
            << c.name;
        EXPECT_TRUE(rig.Loaded.empty()) << c.name << ": no default playlist over it";
        // What came back is written in its place, and the damaged copy stays beside it.
        EXPECT_TRUE(rig.Keeper().SavePending()) << c.name;
        // A whole session leaves nothing pending after a start. A damaged one does, and the usual
        // 2 s of quiet then write the two rows over it.
        rig.After(2000);
        ASSERT_TRUE(rig.Saved()) << c.name;
        EXPECT_EQ(rig.Saved()->Entries, c.restored) << c.name;
        EXPECT_EQ(ReadFileIfExists(folder + DamagedSessionFileName), before) << c.name;
        EXPECT_EQ(rig.Dialogs.Boxes.size(), 1u) << c.name << ": said once";
    }
}

TEST_F(SessionKeeper, ALinkInTheSessionsPlaceIsReplacedAndWhatItPointsToIsLeftAlone) {
    const std::string target = Dir.path().toStdString() + "/my-playlist.mpl";
    ReplaceFile(target, "Kestrova v1.1 PlayList File\r\nMine\r\n/mine.wav\r\n");
    // Nothing has been saved yet, so the folder must be made by hand before a link can be put into
    // it.
    QDir().mkpath(QString::fromStdString(ConfigPath()));
    ASSERT_EQ(::symlink(target.c_str(), Rig.File(SessionFileName).c_str()), 0);
    Rig.AddEntries(2);
    Rig.After(2000);
    EXPECT_EQ(ReadFileIfExists(target),
              std::optional<std::string>("Kestrova v1.1 PlayList File\r\nMine\r\n/mine.wav\r\n"));
    // Asks about the name itself and not about what it leads to. A save that wrote through the
    // link would leave the link in place and overwrite the user's playlist.
    EXPECT_FALSE(std::filesystem::is_symlink(Rig.File(SessionFileName)));
    ASSERT_TRUE(Rig.Saved());
    EXPECT_EQ(Rig.Saved()->Entries.size(), 2u);
}

TEST_F(SessionKeeper, EntriesOfAnyNameComeBackAtTheNextStart) {
    // Carriage returns and line feeds are what the lines of the file end with, so a reader that
    // only looked for line ends would split these paths. The plain entry comes last to show that
    // nothing before it shifted the reading.
    const TEntries entries{{"cr", "/music/c\rr.wav"},
                           {"eof", "/music/e\x1A.wav"},
                           {"cr lf", "/music/\r\n.wav"},
                           {"plain", "/music/p.wav"}};
    for (const auto& [caption, path] : entries)
        Rig.AddEntry(caption, path);
    Rig.Settings->SetValue(OwnKeys::RestoreSession, true);
    Rig.Keeper().End(true, TSessionReport::Box);
    // A second rig over the same folder plays the next start. It can share the path because End
    // has already written both the session and the choice to restore it.
    TKeeperRig next(ConfigPath());
    next.Keeper().Start("", false);
    EXPECT_EQ(RowsOf(next.Items()), entries);
    EXPECT_TRUE(next.Dialogs.Boxes.empty());
}
