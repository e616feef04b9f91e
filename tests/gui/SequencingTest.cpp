// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/PlaylistFixture.h"

#include "platform/widgets/TAMAdvLed.h"
#include "platform/widgets/ToolbarButton97.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>

#include <set>

namespace {

// Drives the main window as a user and its timer would, and checks which row comes next. The tests
// press Next, Previous, Play and the mode buttons, let entries end with PlayToEnd or run preview
// ticks with Tick, then compare what plays, what is focused, what is selected and how many files
// Media has opened. Loop is on when a test begins, so a test about stopping switches it off first.
// The selection has two meanings here: in order it marks the current row, in shuffle it marks the
// rows still to be played.
class Sequencing : public PlaylistFixture {
protected:
    // Starts the row at index as the user would: focus it and press Play.
    void PlayRowAt(int index) {
        Focus(Items().Item(index));
        Window->PlayClick();
    }
    // Gives "" when no row has the focus, so a test can compare with "" instead of checking for
    // null.
    std::string FocusedCaption() { return Items().Focused() ? Items().Focused()->Caption() : ""; }
    // The click only flips the mode, so it is sent only when the state differs; calling this twice
    // with the same value changes nothing.
    void SetLoop(bool on) {
        if (Window->LoopOn != on)
            Window->TBLoopClick();
    }
};

// The choice itself is the sequencing rules' (unit tables); here, that the end notice applies it.
TEST_F(Sequencing, TheEndOfAnEntryStartsTheChosenRowAndTheLastStopsWithoutLoop) {
    AddEntries(3);
    SetLoop(false);
    PlayRowAt(1);
    Items().Item(1)->SetSelected(true);
    PlayToEnd();
    EXPECT_EQ(Playing(), "C");
    EXPECT_EQ(FocusedCaption(), "C");
    EXPECT_EQ(Selected(), "C");
    // C is row 2 of 3 and loop is off, so this end finds no next row and also drops the focus and
    // the selection.
    PlayToEnd();
    EXPECT_EQ(Playing(), "");
    EXPECT_EQ(FocusedCaption(), "");
    EXPECT_EQ(Selected(), "");
    EXPECT_EQ(ToolTip(), "Stopped");
}

TEST_F(Sequencing, NextOnAnEmptyPlaylistDoesNothingInAnyMode) {
    // All four pairs of modes run in the same window, and Media.Opened is not cleared between
    // them, so an entry opened in one round fails the later rounds too.
    for (bool shuffle : {false, true}) {
        for (bool loop : {false, true}) {
            SetLoop(loop);
            if (Window->ShuffleOn != shuffle)
                Window->ShuffleClick();
            Window->NextSClick();
            Window->PrevSClick();
            EXPECT_TRUE(Media.Opened.empty());
        }
    }
}

TEST_F(Sequencing, OneEntryReplaysWithLoopAndStopsWithout) {
    AddEntries(1);
    Window->NextSClick();
    EXPECT_EQ(Playing(), "A");
    // Moves the entry away from its start, so that position 0 below proves a restart.
    Media.Advance(1000);
    Window->NextSClick(); // loop on: the last wraps to row 0, itself, from the start
    EXPECT_EQ(Media.Opened.size(), 2u);
    EXPECT_EQ(Window->MediaPlayer1->Position(), 0);

    SetLoop(false);
    PlayToEnd();
    EXPECT_EQ(Playing(), "");
    EXPECT_EQ(FocusedCaption(), "");
    EXPECT_EQ(Selected(), "");
    Window->NextSClick(); // nothing selected: case C starts it again
    EXPECT_EQ(Playing(), "A");
}

// Three presses walk A, B, C. The fourth finds no row after C: it clears the focus and the
// selection but leaves C playing. When C then ends there is no selected row to go on from, so play
// begins again at A, whereas an end with C still selected would stop.
TEST_F(Sequencing, NextOnTheLastEntryWithoutLoopLetsItPlayOnThenStartsOver) {
    AddEntries(3);
    SetLoop(false);
    Window->NextSClick();
    Window->NextSClick();
    Window->NextSClick();
    EXPECT_EQ(Playing(), "C");
    Window->NextSClick();
    EXPECT_EQ(Playing(), "C") << "the entry keeps playing";
    EXPECT_EQ(FocusedCaption(), "");
    EXPECT_EQ(Selected(), "");
    PlayToEnd();
    EXPECT_EQ(Playing(), "A") << "the automatic Next finds nothing selected";
}

TEST_F(Sequencing, AShuffleCyclePlaysEveryEntryOnceThenLoopsOrStops) {
    for (bool loop : {true, false}) {
        Items().Clear();
        AddEntries(6);
        SetLoop(loop);
        // Shuffle may still be on from the round before, and rows added during shuffle count as
        // played. Switching it off and on again marks all six new rows as left to play.
        if (Window->ShuffleOn)
            Window->ShuffleClick();
        Window->ShuffleClick();
        EXPECT_EQ(Selected(), "ABCDEF");
        // The counts below are for this round only, so the openings of the round before have to
        // go.
        Media.Opened.clear();

        std::set<std::string> played;
        Window->NextSClick();
        // The order is random, so the names are gathered in a set: a repeated entry would leave it
        // with fewer than six.
        for (int i = 0; i < 6; ++i) {
            const std::string entry = Playing();
            EXPECT_EQ(Selected().find(entry), std::string::npos) << "a played entry is unselected";
            played.insert(entry);
            PlayToEnd();
        }
        EXPECT_EQ(played.size(), 6u) << "loop " << loop;
        if (loop) {
            // Next opens one entry and each of the six ends opens another, which makes 7. The
            // seventh has used up one row of the new cycle, so 5 of 6 stay selected.
            EXPECT_EQ(Media.Opened.size(), 7u) << "a new cycle began";
            EXPECT_EQ(Selected().size(), 5u);
        } else {
            // Next opens one entry and the first five ends open the others; the sixth end finds no
            // row left.
            EXPECT_EQ(Media.Opened.size(), 6u);
            EXPECT_EQ(Playing(), "");
            EXPECT_EQ(ToolTip(), "Stopped");
            Window->PrevSClick();
            EXPECT_EQ(Media.Opened.size(), 6u) << "Previous with none left does nothing";
        }
    }
}

TEST_F(Sequencing, InShuffleTheSelectionIsWhatIsLeftToPlay) {
    AddEntries(4);
    SetLoop(false);
    Window->ShuffleClick();
    // A click makes one row the only one left: it plays next, and then the cycle is over.
    Items().SelectRange(2, 2, false);
    Window->NextSClick();
    EXPECT_EQ(Playing(), "C");
    AddEntry("New", "/music/new.wav", 3000);
    EXPECT_EQ(Selected(), "") << "a row added during shuffle counts as played";
    // No row is selected and loop is off, so there is nothing to choose and the count of opened
    // files stays at 1.
    Window->NextSClick();
    EXPECT_EQ(Media.Opened.size(), 1u);

    SetLoop(true);
    Window->PrevSClick();
    EXPECT_EQ(Media.Opened.size(), 1u) << "Previous never starts a new cycle";
    // With loop on, Next marks all five rows again and starts one of them, which leaves 4
    // selected.
    Window->NextSClick();
    EXPECT_EQ(Media.Opened.size(), 2u);
    EXPECT_EQ(Items().SelCount(), 4) << "the new row joins the new cycle";

    // Leaving shuffle clears the marks; otherwise the leftover selection would be taken for the
    // current row.
    Window->ShuffleClick();
    EXPECT_EQ(Selected(), "");
    Window->NextSClick();
    EXPECT_EQ(Playing(), "A") << "in order again, from row 0";
}

TEST_F(Sequencing, PreviewEndsEachEntryAfterItsTimeOfPlaying) {
    // The entries are long so that the preview, not the end of the file, moves the list on. The
    // length box holds 5 and each unit lasts five ticks: A still plays after 25 ticks and gives
    // way to B on the 26th.
    AddEntries(3, 60000);
    Window->TBPlayModeClick();
    ASSERT_TRUE(Window->PMLen->isEnabled());
    Window->NextSClick();
    for (int tick = 1; tick <= 25; ++tick)
        Tick();
    EXPECT_EQ(Playing(), "A");
    EXPECT_EQ(Window->PreviewTicks, 25);

    Window->Pause->click(); // ticks count only while playing
    Tick();
    Tick();
    EXPECT_EQ(Window->PreviewTicks, 25);
    // Play resumes the paused entry without resetting its count, so a single tick takes it from 25
    // to 26.
    Window->Play->click();
    Tick();
    EXPECT_EQ(Playing(), "B") << "after 26 ticks of playing";
    EXPECT_EQ(Window->PreviewTicks, 0);

    // The last entry, in order, loop off: stopped after its preview, nothing left marked.
    SetLoop(false);
    Window->NextSClick();
    for (int tick = 0; tick < 26; ++tick)
        Tick();
    EXPECT_EQ(Window->MediaPlayer1->Mode(), mpStopped);
    // The preview stops the last entry but leaves its file open.
    EXPECT_EQ(Media.OpenPath(), "/music/c.wav");
    EXPECT_EQ(Selected(), "");
    EXPECT_EQ(FocusedCaption(), "");
}

TEST_F(Sequencing, PreviewInShuffleStopsTheLastUnplayedEntryAsItStarts) {
    AddEntries(2, 60000);
    Window->PMLen->setText(QStringLiteral("2"));
    Window->TBPlayModeClick();
    Window->ShuffleClick();
    Window->NextSClick();
    // A length of 2 gives 2 x 5 = 10 ticks of playing, and the 11th opens the other entry. That
    // was the last marked row, so it is stopped in the same tick.
    for (int tick = 0; tick < 11; ++tick)
        Tick();
    EXPECT_EQ(Media.Opened.size(), 2u);
    EXPECT_NE(Media.Opened[0], Media.Opened[1]);
    EXPECT_EQ(Window->MediaPlayer1->Mode(), mpStopped) << "loop on, and still it ends here";
    // A tick while stopped must not open a third file.
    Tick();
    EXPECT_EQ(Media.Opened.size(), 2u);
}

TEST_F(Sequencing, EditingThePreviewLengthStopsTheEntryAndPlayResumesIt) {
    AddEntries(2, 60000);
    Window->TBPlayModeClick();
    Window->NextSClick();
    Tick();
    Tick();
    Window->PMLen->setText(QStringLiteral("1"));
    EXPECT_EQ(Window->MediaPlayer1->Mode(), mpStopped);
    Window->Play->click();
    // The two ticks from before the stop still count, so the resumed entry gets only the rest of
    // its preview.
    EXPECT_EQ(Window->PreviewTicks, 2);
    Window->PMLenClick();
    EXPECT_EQ(Window->MediaPlayer1->Mode(), mpStopped);
    Window->Play->click();

    // An emptied length becomes "5" on the next tick, which stops the entry once more.
    Window->PMLen->blockSignals(true);
    // With the box's signals blocked, clearing it does not stop the entry by itself, so the stop
    // checked below comes from the tick.
    Window->PMLen->clear();
    Window->PMLen->blockSignals(false);
    Tick();
    EXPECT_EQ(Window->PMLen->text(), "5");
    EXPECT_EQ(Window->MediaPlayer1->Mode(), mpStopped);
}

TEST_F(Sequencing, ANonNumericPreviewLengthIsReportedByTheTick) {
    AddEntries(2, 60000);
    Window->TBPlayModeClick();
    Window->NextSClick();
    Window->PMLen->blockSignals(true); // typed while it played, without the stop
    Window->PMLen->setText(QStringLiteral("x5"));
    Window->PMLen->blockSignals(false);
    Guarded([this] { Window->TimerTimer(Window->Timer); });
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Text, "'x5' is not a valid integer value.");
    // The tick is counted before the text is read as a number, so the count has risen although the
    // reading failed.
    EXPECT_EQ(Window->PreviewTicks, 1);
    EXPECT_EQ(Playing(), "A");
}

TEST_F(Sequencing, ThePreviewLengthTakesDigitsOnly) {
    AddEntries(2, 600000);
    Window->TBPlayModeClick();
    Window->NextSClick();
    Window->PMLen->setFocus();
    // Puts the cursor behind the 5 without selecting it, so the typed digits are added to it: 5,
    // 1, 2 give 512.
    Window->PMLen->end(false);
    QTest::keyClicks(Window->PMLen, "x1y2.-");
    EXPECT_EQ(Window->PMLen->text(), "512");
    // Eleven more digits are typed, but only six fit after 512.
    QTest::keyClicks(Window->PMLen, "34567890123");
    EXPECT_EQ(Window->PMLen->text().size(), 9) << "short enough to stay a valid integer";
    // Editing the length stopped the entry, so it has to play again for the tick to use the new
    // length.
    Window->Play->click();
    Tick();
    EXPECT_TRUE(Dialogs.Boxes.empty());
}

// The count starts again when an entry opens and when preview is switched on, so each entry gets
// its whole preview.
TEST_F(Sequencing, ThePreviewCountStartsAgainForEachEntryAndEachSwitchOn) {
    AddEntries(3, 60000);
    Window->TBPlayModeClick();
    Window->NextSClick();
    for (int tick = 0; tick < 10; ++tick)
        Tick();
    EXPECT_EQ(Window->PreviewTicks, 10);
    Window->NextSClick(); // in mid-preview
    EXPECT_EQ(Window->PreviewTicks, 0);
    // Had the 10 ticks of A been carried over, the 16th tick here would already have moved on to
    // C.
    for (int tick = 0; tick < 25; ++tick)
        Tick();
    EXPECT_EQ(Playing(), "B") << "the next entry gets its whole preview";
    Window->TBPlayModeClick();
    Window->TBPlayModeClick();
    EXPECT_EQ(Window->PreviewTicks, 0);
}

TEST_F(Sequencing, EveryTriggerOfAToggleLeavesAllItsPlacesAlike) {
    // Holds pointers to members, so that one loop can check the three modes with the same steps.
    struct TMode {
        const char* name;
        bool TKestrova::*field;
        QAction* TKestrova::*mainItem;
        QAction* TKestrova::*trayItem;
        TToolbarButton97* TKestrova::*button;
        TAMAdvLed* TKestrova::*lamp;
        TAMAdvLed* TKestrova::*twinLamp;
    };
    const TMode modes[] = {
        {"Shuffle", &TKestrova::ShuffleOn, &TKestrova::Shuffle2, &TKestrova::Shuffle1,
         &TKestrova::Shuffle, &TKestrova::LedS, &TKestrova::AMAdvLed1},
        {"Loop", &TKestrova::LoopOn, &TKestrova::Loop1, &TKestrova::LoopN, &TKestrova::TBLoop,
         &TKestrova::LedL, &TKestrova::AMAdvLed2},
        {"Preview", &TKestrova::PreviewOn, &TKestrova::Preview1, &TKestrova::PreviewN,
         &TKestrova::TBPlayMode, &TKestrova::LedP, &TKestrova::AMAdvLed3},
    };
    for (const TMode& mode : modes) {
        TKestrova& w = *Window;
        const std::function<void()> triggers[] = {[&] { (w.*mode.button)->click(); },
                                                  [&] { (w.*mode.mainItem)->trigger(); },
                                                  [&] { (w.*mode.trayItem)->trigger(); }};
        bool expected = w.*mode.field;
        // Three triggers make an odd number of flips, so a trigger that switches the mode on in
        // one round switches it off in the other, and each is tried in both directions.
        for (int round = 0; round < 2; ++round) {
            for (std::size_t t = 0; t < std::size(triggers); ++t) {
                triggers[t]();
                expected = !expected;
                const std::string where = std::string(mode.name) + " trigger " + std::to_string(t);
                EXPECT_EQ(w.*mode.field, expected) << where;
                EXPECT_EQ((w.*mode.mainItem)->isChecked(), expected) << where;
                EXPECT_EQ((w.*mode.trayItem)->isChecked(), expected) << where;
                EXPECT_EQ((w.*mode.lamp)->Lit(), expected) << where;
                EXPECT_EQ((w.*mode.twinLamp)->Lit(), expected) << where;
            }
        }
    }
    EXPECT_TRUE(Window->LoopOn) << "loop starts on, and six flips bring it back";
}

TEST_F(Sequencing, FunctionKeysRunNextAndPrevious) {
    AddEntries(3);
    Window->show();
    Window->activateWindow();
    // Stops the test here if the window does not become active, since the key checks below would
    // then say nothing about the keys.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    QTest::keyClick(Window.get(), Qt::Key_F6);
    EXPECT_EQ(Playing(), "A");
    QTest::keyClick(Window.get(), Qt::Key_F6);
    EXPECT_EQ(Playing(), "B");
    QTest::keyClick(Window.get(), Qt::Key_F5);
    EXPECT_EQ(Playing(), "A");
}

} // namespace
