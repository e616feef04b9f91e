#include "support/PlaylistFixture.h"

#include "platform/fs/FileIo.h"
#include "platform/widgets/ToolbarButton97.h"
#include "storage/OwnSettings.h"
#include "storage/SessionFormat.h"

#include <QAction>
#include <QDir>

#include <filesystem>

namespace {

using TEntries = std::vector<std::pair<std::string, std::string>>;

// The playlist the session file holds, or nothing when there is no whole one.
std::optional<TSession> SessionIn(const std::string& path) {
    const std::optional<std::string> text = ReadFileIfExists(path);
    return text ? ReadSessionText(*text) : std::nullopt;
}

TEntries RowsOf(const TListItems& items) {
    TEntries rows;
    for (int i = 0; i < items.Count(); ++i)
        rows.emplace_back(items.Item(i)->Caption(), items.Item(i)->SubItem(0));
    return rows;
}

// A window whose session saves run on a clock the test moves.
class SessionSaving : public PlaylistFixture {
protected:
    void SetUp() override {
        PlaylistFixture::SetUp();
        Window->SessionClock = [this] { return Now; };
    }
    // Moves the clock on and lets the session's timer look.
    void After(std::int64_t ms) {
        Now += ms;
        Window->SessionTimerTimer();
    }
    std::optional<TSession> Saved() const { return SessionIn(ConfigFile(SessionFileName)); }

    std::int64_t Now = 1000000;
};

} // namespace

TEST_F(SessionSaving, EditsAreKeptTwoSecondsAfterTheLastOneWithTheRowAndWhetherItPlays) {
    AddEntries(3);
    After(1999);
    EXPECT_FALSE(Saved()) << "not before the playlist has been quiet for 2 s";
    EXPECT_TRUE(FileExists(ConfigFile(RunMarkerFileName))) << "the first change marks the run";
    Focus(Items().Item(1));
    Window->PlayClick();
    EXPECT_EQ(Playing(), "B");
    Media.Advance(700);
    After(1999);
    EXPECT_FALSE(Saved()) << "a new current row is a change of its own";
    After(1);
    ASSERT_TRUE(Saved());
    EXPECT_EQ(Saved()->Entries,
              (TEntries{{"A", "/music/a.wav"}, {"B", "/music/b.wav"}, {"C", "/music/c.wav"}}));
    EXPECT_EQ(Saved()->Row, 1);
    EXPECT_TRUE(Saved()->Playing);
    EXPECT_EQ(Saved()->PositionMs, 700);
    EXPECT_FALSE(Window->SessionTimer->isActive()) << "nothing left to save";
    EXPECT_FALSE(FileExists(SaveTempName(ConfigFile(SessionFileName))));
}

TEST_F(SessionSaving, RowsOfALoadStillUnderWayAreNeverWritten) {
    AddEntries(2);
    After(2000);
    ASSERT_EQ(Saved()->Entries.size(), 2u);
    Items().BeginUpdate(); // a load that lets pending messages run
    AddEntry("half", "/music/half.wav");
    After(60000);
    EXPECT_EQ(Saved()->Entries.size(), 2u) << "however long the load takes";
    AddEntry("whole", "/music/whole.wav");
    Items().EndUpdate();
    After(2000);
    EXPECT_EQ(Saved()->Entries.size(), 4u);
}

TEST_F(SessionSaving, AWriteThatFailsIsTriedAgainAndReportedOnce) {
    AddEntries(1);
    std::filesystem::remove_all(ConfigPath());
    ReplaceFile(ConfigPath(), "in the way");
    After(2000);
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Icon, TMsgIcon::Warning);
    EXPECT_EQ(Dialogs.Boxes[0].Text.toStdString(),
              "The playlist could not be kept for the next start:\n\nCannot create file " +
                  ConfigFile(SessionFileName) + ".");
    for (int i = 0; i < 10; ++i)
        After(60000);
    EXPECT_EQ(Dialogs.Boxes.size(), 1u) << "the retries fail without a word";
    std::filesystem::remove(ConfigPath());
    After(60000);
    ASSERT_TRUE(Saved()) << "a retry that can write writes";
    EXPECT_EQ(Saved()->Entries.size(), 1u);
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
}

TEST_F(SessionSaving, AResetThrowsTheSessionAway) {
    AddEntries(2);
    After(2000);
    ASSERT_TRUE(Saved());
    Dialogs.Answers = {TMsgResult::Yes};
    Window->ResetKestrova1->trigger();
    EXPECT_FALSE(FileExists(ConfigFile(SessionFileName)));
    EXPECT_FALSE(FileExists(ConfigFile(RunMarkerFileName))) << "the next start is a first start";
}

namespace {

class SessionRestoring : public WindowFixture {
protected:
    void Prepare(bool restoreChosen, bool markerLeft, bool wasPlaying) {
        std::filesystem::remove_all(ConfigPath());
        QDir().mkpath(QString::fromStdString(ConfigPath()));
        TSession session;
        session.Entries = {{"One", "/music/1.wav"}, {"Two", "/music/2.wav"}, {"Gone", "/x/3.wav"}};
        session.Row = 1;
        session.PositionMs = 1500;
        session.Playing = wasPlaying;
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

TEST_F(SessionRestoring, TheSessionComesBackByChoiceOrAfterAnUncleanEndButOnlyThenPlaysOn) {
    const struct {
        const char* name;
        bool restoreChosen;
        bool markerLeft;
        bool wasPlaying;
        bool restored;
        bool plays;
    } cases[] = {
        {"neither: the start is as it always was", false, false, true, false, false},
        {"chosen, after a clean end, playing", true, false, true, true, true},
        {"chosen, after a clean end, stopped", true, false, false, true, false},
        {"an unclean end, not chosen", false, true, true, true, false},
        {"an unclean end, chosen", true, true, true, true, false},
    };
    for (const auto& c : cases) {
        Prepare(c.restoreChosen, c.markerLeft, c.wasPlaying);
        TKestrova& window = CreateWindow();
        const TListItems& items = *window.FileList->Items();
        EXPECT_TRUE(Dialogs.Boxes.empty()) << c.name;
        if (c.restored) {
            EXPECT_EQ(
                RowsOf(items),
                (TEntries{{"One", "/music/1.wav"}, {"Two", "/music/2.wav"}, {"Gone", "/x/3.wav"}}))
                << c.name;
            ASSERT_NE(items.Focused(), nullptr) << c.name;
            EXPECT_EQ(items.Focused()->Index(), 1) << c.name;
            EXPECT_TRUE(items.Focused()->Selected()) << c.name;
            EXPECT_TRUE(window.Play->isEnabled()) << c.name << ": the rows' commands are usable";
        } else {
            EXPECT_EQ(items.Count(), 0) << c.name;
        }
        EXPECT_EQ(Media.Mode() == mpPlaying, c.plays) << c.name;
        if (c.plays) {
            EXPECT_EQ(Media.OpenPath(), "/music/2.wav") << c.name;
            EXPECT_EQ(Media.Position(), 1500) << c.name << ": where it was";
        }
        // A run is marked once it holds a playlist to lose; a start that did nothing is not.
        EXPECT_EQ(FileExists(ConfigFile(RunMarkerFileName)), c.markerLeft || c.restored) << c.name;
        Window.reset();
    }
}

TEST_F(SessionRestoring, ASessionFileThatIsNotWholeIsReportedAndLeftAlone) {
    Prepare(true, true, false);
    const std::string whole = *ReadFileIfExists(ConfigFile(SessionFileName));
    ReplaceFile(ConfigFile(SessionFileName), whole.substr(0, whole.size() - 4));
    TKestrova& window = CreateWindow();
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Icon, TMsgIcon::Warning);
    EXPECT_EQ(Dialogs.Boxes[0].Text.toStdString(),
              "The playlist of the last run could not be brought back: " +
                  ConfigFile(SessionFileName) + " is not a whole session file.");
    EXPECT_EQ(window.FileList->Items()->Count(), 0);
    EXPECT_NE(Media.Mode(), mpPlaying);
    EXPECT_EQ(ReadFileIfExists(ConfigFile(SessionFileName)), whole.substr(0, whole.size() - 4));
}
