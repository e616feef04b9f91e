// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/PlaylistFixture.h"

#include "platform/widgets/TLCDLabel.h"
#include "platform/widgets/TTrackBar.h"
#include "platform/widgets/ToolbarButton97.h"

#include <QLineEdit>
#include <QTest>

#include <climits>
#include <functional>
#include <vector>

namespace {

// Checks how the progress of the playing entry is shown by the percentage label, the tooltips and
// the track bar, and what a move of the thumb does to playback. StartEntry adds an entry, focuses
// it and presses play; the tests then step the time with Tick and read the label through Display.
// Times are in milliseconds, so 1260 in an entry of 3000 reads as 42%. Ticks and moves of the
// thumb rewrite the label, but a click on it does not, so a test that clicks has to tick before it
// reads the new text.
class ProgressDisplay : public PlaylistFixture {
protected:
    void StartEntry(const std::string& caption, int length) {
        Focus(AddEntry(caption, "/music/entry.wav", length));
        Window->PlayClick();
    }
    QString Display() const { return Window->LCDLabel1->Caption(); }
};

TEST_F(ProgressDisplay, TheFirstTickShowsTheStartPlayedOrRemaining) {
    StartEntry("Alpha", 3000);
    Tick(0);
    EXPECT_EQ(Display(), "0%");
    EXPECT_EQ(ToolTip(), "Alpha  (Played 0%)  0:00 / 0:03");
    EXPECT_EQ(Window->TrackBar->Position(), 0);

    Window->LCDLabel1Click();
    // No time passes in this tick, so the jump from 0% to 100% comes from the changed way of
    // counting alone.
    Tick(0);
    EXPECT_EQ(Display(), "100%");
    EXPECT_EQ(ToolTip(), "Alpha  (Remaining 100%)  0:00 / 0:03");
}

TEST_F(ProgressDisplay, AClickSwitchesTheHintAtOnceAndTheTextAtTheNextTick) {
    StartEntry("Alpha", 3000);
    Tick(1260);
    EXPECT_EQ(Display(), "42%");
    // The track bar counts in milliseconds, not in percent.
    EXPECT_EQ(Window->TrackBar->Position(), 1260);

    QTest::mouseClick(Window->LCDLabel1, Qt::LeftButton);
    EXPECT_TRUE(Window->ShowRemaining);
    EXPECT_EQ(Window->LCDLabel1->Hint(), "Percentage Remaining");
    EXPECT_EQ(Display(), "42%");
    Tick(0);
    EXPECT_EQ(Display(), "58%");

    Window->LCDLabel1Click();
    EXPECT_EQ(Window->LCDLabel1->Hint(), "Percentage Played");
}

TEST_F(ProgressDisplay, TicksWhileNothingPlaysLeaveTheDisplayAlone) {
    StartEntry("Alpha", 3000);
    Tick(600);
    Window->PauseClick();
    // Zero differs from the 600 played so far, so a tick that still wrote to the bar would show.
    Window->TrackBar->SetPosition(0); // as a later program change might
    Tick(0);
    EXPECT_EQ(Display(), "20%");
    EXPECT_EQ(Window->TrackBar->Position(), 0);
}

TEST_F(ProgressDisplay, MovingTheThumbWhilePlayingContinuesFromThere) {
    StartEntry("Alpha", 3000);
    Tick(300);
    // An arbitrary mark: a seek that reset or advanced the preview count would change it.
    Window->PreviewTicks = 7;
    const QString caption = Caption();
    // setValue counts as a move by the user and seeks, while SetPosition, which the program uses
    // for its own updates, does not. No tick follows before the checks, so the 50% is written by
    // the move itself.
    Window->TrackBar->setValue(1500); // the user's move
    EXPECT_EQ(Window->MediaPlayer1->Mode(), mpPlaying);
    EXPECT_EQ(Window->MediaPlayer1->Position(), 1500);
    EXPECT_EQ(Display(), "50%") << "the percentage jumps with the thumb";
    EXPECT_EQ(Caption(), caption);
    EXPECT_EQ(Window->PreviewTicks, 7);
    Tick(300);
    EXPECT_EQ(Display(), "60%");
}

TEST_F(ProgressDisplay, MovingTheThumbWhileStoppedSetsWherePlayResumes) {
    StartEntry("Alpha", 3000);
    Tick(300);
    Window->PauseClick();
    // End moves the thumb to the maximum, 3000. As the player is stopped, this only sets the
    // position and the entry does not end.
    QTest::keyClick(Window->TrackBar, Qt::Key_End);
    EXPECT_EQ(Window->MediaPlayer1->Mode(), mpStopped);
    EXPECT_EQ(Window->MediaPlayer1->Position(), 3000);
    EXPECT_EQ(Display(), "100%");
    Window->TrackBar->setValue(2100);
    EXPECT_EQ(Display(), "70%");
    Window->PlayClick();
    EXPECT_EQ(Window->MediaPlayer1->Position(), 2100);
}

// The thumb at the bar's right end, by the mouse or the End key: the entry ends there as at its
// natural end, and the next one starts.
TEST_F(ProgressDisplay, MovingTheThumbToTheEndWhilePlayingStartsTheNextEntry) {
    const struct {
        const char* how;
        std::function<void(TTrackBar&)> move;
    } cases[] = {{"mouse", [](TTrackBar& bar) { bar.setValue(bar.Max()); }},
                 {"End key", [](TTrackBar& bar) { QTest::keyClick(&bar, Qt::Key_End); }}};
    for (const auto& c : cases) {
        // The cases share one window, so the rows and notices of the case before have to go first.
        Items().Clear();
        Media.Notices.clear();
        AddEntries(2);
        Window->NextSClick();
        ASSERT_EQ(Playing(), "A") << c.how;
        Tick(300);
        c.move(*Window->TrackBar);
        // Read before Deliver, so the label owes its 100% to the move and not to the notices
        // handled afterwards.
        EXPECT_EQ(Display(), "100%") << c.how;
        Deliver();
        // The aborted notice comes first and must not count as an end of its own: the playlist
        // takes one step, from A to B.
        EXPECT_EQ(Media.Notices, (std::vector<TMPNotifyValues>{nvAborted, nvSuccessful})) << c.how;
        EXPECT_EQ(Playing(), "B") << c.how;
        EXPECT_EQ(Caption(), "Kestrova v1.1 [B]") << c.how;
        EXPECT_EQ(Window->MediaPlayer1->Position(), 0) << c.how;
        Window->PauseClick();
        Deliver();
    }
}

TEST_F(ProgressDisplay, TheProgramsOwnPositionsAreNoSeek) {
    StartEntry("Alpha", 3000);
    Tick(900);
    Window->TrackBar->SetPosition(100);
    // The new maximum lies below the position of 100 just set, so this covers a change of range
    // that leaves the thumb no room where it stands.
    Window->TrackBar->SetMax(50);
    EXPECT_EQ(Window->MediaPlayer1->Position(), 900);
    EXPECT_EQ(Window->MediaPlayer1->Mode(), mpPlaying);
}

TEST_F(ProgressDisplay, AnEntryWithoutALengthShowsBlanksAndSkipsThePreviewClock) {
    Window->TBPlayModeClick();
    // A length of 0 means there is nothing to take a percentage of: the label shows three blanks
    // and the tooltip the caption alone.
    StartEntry("Stream", 0);
    Media.NeverEnds = true;
    Tick();
    EXPECT_EQ(Display(), "   ");
    EXPECT_EQ(ToolTip(), "Stream");
    EXPECT_EQ(Window->PreviewTicks, 0);
}

// The cut takes the time first, then the percentage, then the caption.
TEST_F(ProgressDisplay, TheToolTipKeepsSixtyTwoCharacters) {
    // With 40 x's, "  (Played 50%)" adds 14 characters and "  0:01 /" the last 8, which makes 62.
    // With 50 there is room for 12 more, so the cut falls before the percent sign.
    const struct {
        std::size_t caption;
        const char* after; // what follows the caption's x's
    } cases[] = {{40, "  (Played 50%)  0:01 /"}, {50, "  (Played 50"}, {62, ""}, {70, ""}};
    for (const auto& c : cases) {
        Focus(AddEntry(std::string(c.caption, 'x'), "/music/" + std::to_string(c.caption), 3000));
        Window->PlayClick();
        Tick(1500);
        const std::string expected =
            std::string(std::min<std::size_t>(c.caption, 62), 'x') + c.after;
        EXPECT_EQ(ToolTip(), QString::fromStdString(expected)) << c.caption;
    }
}

TEST_F(ProgressDisplay, PositionsNearTheLargestLengthDoNotOverflow) {
    StartEntry("Long", INT_MAX);
    // Multiplying this position by 100 does not fit an int. The result is also rounded down: one
    // millisecond before the end is still 99%.
    Tick(INT_MAX - 1);
    EXPECT_EQ(Display(), "99%");
    EXPECT_EQ(Window->TrackBar->Position(), INT_MAX - 1);
}

} // namespace

namespace {

TEST_F(ProgressDisplay, TheTooltipsShowTheTimePlayedAndTheWholeLength) {
    const struct {
        int at;
        const char* tray;
        const char* bar;
    } cases[] = {{0, "Alpha  (Played 0%)  0:00 / 2:00:00", "0:00 / 2:00:00"},
                 {59'000, "Alpha  (Played 0%)  0:59 / 2:00:00", "0:59 / 2:00:00"},
                 {3'600'000, "Alpha  (Played 50%)  1:00:00 / 2:00:00", "1:00:00 / 2:00:00"}};
    StartEntry("Alpha", 7'200'000);
    int played = 0;
    for (const auto& c : cases) {
        // Tick takes a step and the table holds positions, so the steps are 0, 59'000 and
        // 3'541'000.
        Tick(c.at - played);
        played = c.at;
        EXPECT_EQ(ToolTip(), c.tray);
        EXPECT_EQ(Window->TrackBar->toolTip(), c.bar);
    }
}

TEST_F(ProgressDisplay, OverTheTrackBarThePointerNamesTheTimeItPointsAt) {
    StartEntry("Alpha", 7'200'000);
    Tick(59'000);
    TTrackBar& bar = *Window->TrackBar;
    const QString elapsed = QStringLiteral("\n0:59 / 2:00:00");
    EXPECT_EQ(bar.PointerToolTip(QPoint(0, bar.height() / 2)), "Go to 0:00" + elapsed);
    EXPECT_EQ(bar.PointerToolTip(QPoint(bar.width() - 1, bar.height() / 2)),
              "Go to 2:00:00" + elapsed);
    const QString middle = bar.PointerToolTip(QPoint(bar.width() / 2, bar.height() / 2));
    // Pixels rarely fall on the exact hour, so depending on the bar's width the middle names a
    // time just before or just after it.
    EXPECT_TRUE(middle.startsWith(QStringLiteral("Go to 59:")) ||
                middle.startsWith(QStringLiteral("Go to 1:00:")))
        << middle.toStdString();
}

} // namespace
