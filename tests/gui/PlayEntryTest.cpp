// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/PlaylistFixture.h"

#include "core/media/TMediaPlayer.h"
#include "fileviews/FileListView.h"
#include "platform/widgets/TTrayIcon.h"
#include "platform/widgets/ToolbarButton97.h"

#include "platform/widgets/TTrackBar.h"
#include <QAction>
#include <QLineEdit>
#include <QTest>

namespace {

using PlayEntry = PlaylistFixture;

// With a row in the list but none focused, Play has no entry to open. The player is not asked for
// a file and keeps the mode it had before its first open.
TEST_F(PlayEntry, PlayWithoutAFocusedRowDoesNothing) {
    AddEntry("Alpha", "/music/alpha.wav", 3000);
    Window->Play->click();
    EXPECT_TRUE(Media.Opened.empty());
    EXPECT_EQ(Window->MediaPlayer1->Mode(), mpNotReady);
}

TEST_F(PlayEntry, PlayOpensTheFocusedEntryAndNamesIt) {
    AddEntry("Alpha", "/music/alpha.wav", 3000);
    // The second of two rows is focused, so the zero-based CurrentIndex checked below has to come
    // from the focus and not from a default of 0.
    Focus(AddEntry("Beta Song", "/music/b/beta.mp3", 4500));

    Window->Play->click();
    EXPECT_EQ(Media.Opened, std::vector<std::string>{"/music/b/beta.mp3"});
    EXPECT_EQ(Window->MediaPlayer1->Mode(), mpPlaying);
    EXPECT_EQ(Window->CurrentIndex, 1);
    EXPECT_EQ(Caption(), "Kestrova v1.1 [Beta Song]");
    EXPECT_EQ(ToolTip(), "Playing beta.mp3") << "the name part until the first tick";
    EXPECT_EQ(Window->NowPlaying, "Beta Song");
    // The track bar takes the length given to AddEntry, 4500, as its maximum, so its value can be
    // compared directly with a player position.
    EXPECT_EQ(Window->TrackBar->maximum(), 4500);
    EXPECT_EQ(Window->TrackBar->value(), 0);
}

TEST_F(PlayEntry, StopKeepsThePlaceAndPlayResumesWithoutReopening) {
    Focus(AddEntry("Alpha", "/music/alpha.wav", 3000));
    Window->PauseClick(); // nothing plays yet: nothing happens
    Window->Play->click();
    Media.Advance(1200);
    // A marker value. Starting a new entry would be free to reset the count, so finding 4 again at
    // the end shows that Play took the resume path.
    Window->PreviewTicks = 4;

    Window->Pause->click();
    EXPECT_EQ(Window->MediaPlayer1->Mode(), mpStopped);
    EXPECT_EQ(Window->MediaPlayer1->Position(), 1200);
    Deliver();
    EXPECT_EQ(Media.Notices, std::vector<TMPNotifyValues>{nvAborted});
    EXPECT_EQ(ToolTip(), "Playing alpha.wav") << "only a successful notice changes the tooltip";

    Window->Play->click();
    EXPECT_EQ(Media.Opened.size(), 1u);
    EXPECT_EQ(Window->MediaPlayer1->Mode(), mpPlaying);
    EXPECT_EQ(Window->MediaPlayer1->Position(), 1200);
    EXPECT_EQ(Window->PreviewTicks, 4) << "resuming is not a new entry";
}

// The second Play differs from a resume in one point only: the player stands at 3000, the whole
// length, so playing starts again from 0, where a stop at 1200 goes on from 1200. Neither opens
// the file again.
TEST_F(PlayEntry, AnEntryThatEndsTheListSaysStoppedAndPlayStartsItOver) {
    TListItem* alpha = AddEntry("Alpha", "/music/alpha.wav", 3000);
    Focus(alpha);
    alpha->SetSelected(true);
    // Looping is on to begin with, so this click turns it off. Without it the list would not end
    // after its one entry.
    Window->TBLoopClick();
    Window->Play->click();
    Media.Advance(3000);
    Deliver();
    EXPECT_EQ(Media.Notices, std::vector<TMPNotifyValues>{nvSuccessful});
    EXPECT_EQ(ToolTip(), "Stopped");
    EXPECT_EQ(Window->MediaPlayer1->Mode(), mpStopped);
    EXPECT_EQ(Window->MediaPlayer1->Position(), 3000);
    EXPECT_EQ(Media.Opened.size(), 1u) << "nothing more plays";

    Focus(alpha);
    Window->Play->click();
    EXPECT_EQ(Media.Opened.size(), 1u);
    EXPECT_EQ(Window->MediaPlayer1->Mode(), mpPlaying);
    EXPECT_EQ(Window->MediaPlayer1->Position(), 0);
}

TEST_F(PlayEntry, AnEntryThatWillNotOpenLeavesThePlaylistQuietly) {
    AddEntry("Alpha", "/music/alpha.wav", 3000);
    // No length is given for this path, which is what makes its open fail. The other entries have
    // one.
    TListItem* gone = AddEntry("Gone", "/music/deleted.wav");
    AddEntry("Gamma", "/music/gamma.wav", 3000);
    Focus(Items().Item(0));
    Window->Play->click();
    Focus(gone);
    // The drag points at the very row that is about to be removed. Removing the row has to clear
    // DragItem, or it would keep pointing at a deleted item; the local pointer must not be used
    // after the click either.
    Window->DragItem = gone;

    Window->Play->click();
    EXPECT_EQ(Caption(), "Kestrova v1.1 ");
    ASSERT_EQ(Items().Count(), 2);
    EXPECT_EQ(Items().Item(1)->Caption(), "Gamma");
    EXPECT_EQ(Window->DragItem, nullptr);
    EXPECT_EQ(Window->MediaPlayer1->Mode(), mpNotReady) << "the open closed what played";
    EXPECT_TRUE(Dialogs.Boxes.empty());
}

// A failed open removes the focused row only if that row holds the file that failed. Here the
// player is given a path that differs from the row's, so the row stays while the caption still
// loses its entry name.
TEST_F(PlayEntry, AFailedOpenKeepsARowThatIsNotTheCurrentFile) {
    Focus(AddEntry("Alpha", "/music/alpha.wav", 3000));
    Window->MediaPlayer1->SetFileName("/music/elsewhere.wav");
    Window->OpenAndPlay();
    EXPECT_EQ(Items().Count(), 1);
    EXPECT_EQ(Caption(), "Kestrova v1.1 ");
}

TEST_F(PlayEntry, PlayingAnIndexThatNamesNoRowShowsTheFileName) {
    AddEntry("Alpha", "/music/alpha.wav", 3000);
    Media.Lengths["/music/c.wav"] = 100;
    Window->MediaPlayer1->SetFileName("/music/c.wav");
    // The list has one row, so index 5 has no caption to offer and the title falls back to the
    // name part of the player's path.
    Window->CurrentIndex = 5;
    Window->OpenAndPlay();
    EXPECT_EQ(Caption(), "Kestrova v1.1 [Playing c.wav]");
}

// The preview length has to be above 0 and below the entry's length, otherwise it becomes 1. So 5
// stays for a length of 6 but turns into 1 for a length of 5. A value in range leaves the text
// untouched, which is why " 7" keeps its space.
TEST_F(PlayEntry, PreviewLengthIsCheckedAgainstTheEntry) {
    const struct {
        const char* text;
        int length;
        const char* after;
    } cases[] = {{"0", 3000, "1"},    {"1", 3000, "1"},    {"-4", 3000, "1"},
                 {"3000", 3000, "1"}, {"9999", 3000, "1"}, {"5", 3000, "5"},
                 {"5", 6, "5"},       {"5", 5, "1"},       {" 7", 3000, " 7"}};
    Window->MediaPlayer1->SetFileName("/music/alpha.wav");
    Window->PreviewOn = true;
    for (const auto& c : cases) {
        Media.Lengths["/music/alpha.wav"] = c.length;
        Window->PMLen->setText(QString::fromLatin1(c.text));
        Window->OpenAndPlay();
        EXPECT_EQ(Window->PMLen->text(), QString::fromLatin1(c.after))
            << c.text << " for " << c.length;
    }
    Window->PreviewOn = false;
    // In preview mode a 0 would have been rewritten to 1, so its staying shows that the check was
    // skipped.
    Window->PMLen->setText(QStringLiteral("0"));
    Window->OpenAndPlay();
    EXPECT_EQ(Window->PMLen->text(), "0") << "checked only in preview mode";
}

TEST_F(PlayEntry, ANonNumericPreviewLengthIsReportedAndNothingStarts) {
    Focus(AddEntry("Alpha", "/music/alpha.wav", 3000));
    Window->PreviewOn = true;
    Window->PMLen->setText(QStringLiteral("five"));
    Window->Play->click();
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Text, "'five' is not a valid integer value.");
    EXPECT_EQ(Dialogs.Boxes[0].Icon, TMsgIcon::Stop);
    EXPECT_EQ(Window->TrackBar->maximum(), 3000) << "the maximum was set before the check";
    // Stopped, and not mpNotReady, because the file was already open when the text was rejected;
    // only the start of playing was prevented.
    EXPECT_EQ(Window->MediaPlayer1->Mode(), mpStopped);
}

// Selection and focus have separate parts here: some row must be selected for a double click to
// play, but the focused row is the one played. Alpha is selected and Beta focused, so the two
// cannot be confused.
TEST_F(PlayEntry, DoubleClickPlaysTheFocusedRowOnlyWhenRowsAreSelected) {
    TListItem* alpha = AddEntry("Alpha", "/music/alpha.wav", 3000);
    TListItem* beta = AddEntry("Beta", "/music/beta.wav", 3000);
    Focus(beta);
    Window->FileListDblClick();
    EXPECT_TRUE(Media.Opened.empty());
    EXPECT_FALSE(Window->FileList->ShowHint()) << "the hint goes even when nothing plays";

    alpha->SetSelected(true);
    Window->FileListDblClick();
    EXPECT_EQ(Media.Opened, std::vector<std::string>{"/music/beta.wav"});
    EXPECT_EQ(Window->CurrentIndex, 1);
}

TEST_F(PlayEntry, EveryTwinOfPlayAndStopRunsTheSameCommand) {
    Focus(AddEntry("Alpha", "/music/alpha.wav", 3000));
    for (QAction* play : {Window->Play1, Window->Play2}) {
        play->trigger();
        EXPECT_EQ(Window->MediaPlayer1->Mode(), mpPlaying) << play->text().toStdString();
        // Stops again so that the next menu item starts from a stopped player; otherwise its check
        // would pass even if it did nothing.
        Window->Pause->click();
    }
    for (QAction* stop : {Window->Pause1, Window->Pause2}) {
        Window->Play->click();
        stop->trigger();
        EXPECT_EQ(Window->MediaPlayer1->Mode(), mpStopped);
    }

    Window->show();
    Window->activateWindow();
    // Qt matches shortcuts against the active window, so the key presses below would be lost
    // before activation is complete.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    QTest::keyClick(Window.get(), Qt::Key_F7);
    EXPECT_EQ(Window->MediaPlayer1->Mode(), mpPlaying);
    QTest::keyClick(Window.get(), Qt::Key_F8);
    EXPECT_EQ(Window->MediaPlayer1->Mode(), mpStopped);
}

} // namespace
