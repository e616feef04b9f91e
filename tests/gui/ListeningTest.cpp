// SPDX-License-Identifier: GPL-3.0-or-later
// The listening options as the window wires them: their items in its Sequence menu and their
// keys, the control in its status panel, the settings kept across a restart, the order and the
// modes they follow, and the entries the window opens and ends.
#include "support/MenuShown.h"
#include "support/PlaylistFixture.h"

#include "core/formats/OwnSettings.h"
#include "core/fs/FileIo.h"
#include "platform/widgets/TImage.h"
#include "platform/widgets/TVolumeControl.h"
#include "platform/widgets/ToolbarButton97.h"

#include <QAction>
#include <QSlider>
#include <QTest>

#include <set>

namespace {

// Drives the whole window through its menus, buttons and handlers, and reads the outcome from the
// fake device and the list. Restart replaces the window, so the helpers look their widgets up
// through Window at each call, and a pointer got from one before a restart must not be used after
// it.
class Listening : public PlaylistFixture {
protected:
    // The Sequence menu's item of that caption, also inside its submenus.
    QAction* Item(const char* caption) {
        QMenu* menu = Window->Sequence1;
        for (QAction* item : menu->actions()) {
            // An item's own caption is tried before the items of its submenu, and the search goes
            // one level deep.
            if (item->text() == QLatin1String(caption))
                return item;
            if (item->menu())
                for (QAction* inner : item->menu()->actions())
                    if (inner->text() == QLatin1String(caption))
                        return inner;
        }
        // ADD_FAILURE is used because the ASSERT macros return without a value, which a function
        // returning a pointer cannot do.
        ADD_FAILURE() << "no item " << caption;
        return nullptr;
    }
    TVolumeControl& Control() { return *Window->Panel3->findChild<TVolumeControl*>(); }
    // Closes the window as an exit does and starts another over the same config folder.
    void Restart() {
        // The exit's steps need the window still whole, so they come before the reset. The old
        // window is gone before the next is made, so two never run over the same device and config
        // folder at once.
        Window->FormClose();
        Window.reset();
        CreateWindow();
    }
    // What the device was told, which for Auto is the mode it stands for at the moment.
    TReplayGainMode GainMode() const { return Media.ReplayGain().Mode; }
    // Starts the row as a click would: selected, focused and played.
    void PlayRowAt(int index) {
        Items().ClearSelection();
        Items().Item(index)->SetSelected(true);
        Focus(Items().Item(index));
        Window->PlayClick();
    }
    // The click handler only toggles, so it is called just when the state differs from the one
    // wanted.
    void SetLoop(bool on) {
        if (Window->LoopOn != on)
            Window->TBLoopClick();
    }
    // Lets the coalesced refresh of the hint run.
    void Settle() { Deliver(); }
    // Plays to the end and checks that what Next opened is what was hinted, taken over without
    // a new open; returns the hinted path.
    std::string EndIntoHint() {
        // Read before the end is played, because the window then moves on and may give the device
        // a new hint.
        const std::string hint = Media.NextHint();
        const std::size_t takenBefore = Media.TakenOver.size();
        PlayToEnd();
        EXPECT_FALSE(hint.empty());
        EXPECT_EQ(Media.TakenOver.size(), takenBefore + 1);
        EXPECT_EQ(Media.OpenPath(), hint);
        EXPECT_EQ(Media.Mode(), mpPlaying);
        return hint;
    }
    // The caption of the marked row, "" for none.
    std::string Marked() {
        // PlayingItem is null while no row carries the mark.
        const TListItem* marked = Window->FileList->PlayingItem();
        return marked ? marked->Caption() : "";
    }
    // Joins the captions from top to bottom; with one-letter captions "ACBD" reads as the order of
    // four rows.
    std::string Order() {
        std::string order;
        for (int i = 0; i < Items().Count(); ++i)
            order += Items().Item(i)->Caption();
        return order;
    }
    // Finds a row by its caption instead of its index, which changes as rows move or go; null when
    // there is none.
    TListItem* Row(char caption) {
        for (int i = 0; i < Items().Count(); ++i)
            if (Items().Item(i)->Caption() == std::string(1, caption))
                return Items().Item(i);
        return nullptr;
    }
};

TEST_F(Listening, TheSequenceMenuEndsWithGaplessVolumeMuteAndReplayGain) {
    // The whole menu is compared, so an item added, renamed or moved anywhere in it fails here. It
    // also pins the starting state that other tests build on: Loop and Gapless on, Shuffle and
    // Preview off.
    EXPECT_EQ(MenuShown(*Window->Sequence1), (std::vector<std::string>{"Play F7",
                                                                       "Pause F8",
                                                                       "Next F6",
                                                                       "Prev F5",
                                                                       "-",
                                                                       "[ ] Shuffle",
                                                                       "[x] Loop",
                                                                       "[ ] Preview",
                                                                       "[ ] Stop After This Entry",
                                                                       "-",
                                                                       "[x] Gapless",
                                                                       "-",
                                                                       "Volume Up Ctrl++ Ctrl+=",
                                                                       "Volume Down Ctrl+-",
                                                                       "[ ] Mute Ctrl+M",
                                                                       "ReplayGain",
                                                                       "  (o) Off",
                                                                       "  ( ) Track",
                                                                       "  ( ) Album",
                                                                       "  ( ) Auto"}));
    EXPECT_EQ(Window->Sequence1->title(), "Sequence");
}

TEST_F(Listening, TheKeysReachTheVolumeAndMute) {
    // Qt passes a window's shortcuts on only while that window is active, so the keys wait for it.
    Window->show();
    Window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    // The rows build on each other, starting from full volume, not muted. Plus and Equal both
    // raise by 0.05, from 0.90 to 1.0 over the two, and Minus while muted lowers the volume and
    // leaves the mute on.
    const struct {
        Qt::Key key;
        double volume;
        bool muted;
    } keys[] = {{Qt::Key_Minus, 0.95, false}, {Qt::Key_Minus, 0.90, false},
                {Qt::Key_Plus, 0.95, false},  {Qt::Key_Equal, 1.0, false},
                {Qt::Key_M, 1.0, true},       {Qt::Key_Minus, 0.95, true},
                {Qt::Key_M, 0.95, false}};
    for (const auto& k : keys) {
        QTest::keyClick(Window.get(), k.key, Qt::ControlModifier);
        EXPECT_DOUBLE_EQ(Media.Volume(), k.volume) << QKeySequence(k.key).toString().toStdString();
        EXPECT_EQ(Media.Muted(), k.muted) << QKeySequence(k.key).toString().toStdString();
    }
    EXPECT_EQ(Control().Volume(), 95);
}

TEST_F(Listening, AutoReplayGainFollowsTheShuffleButton) {
    Item("Auto")->trigger();
    EXPECT_EQ(GainMode(), TReplayGainMode::Album);
    Window->Shuffle->click();
    EXPECT_EQ(GainMode(), TReplayGainMode::Track);
    // The menu item switches the same state as the button, so shuffle goes off again and Auto
    // returns to Album.
    Window->Shuffle1->trigger();
    EXPECT_EQ(GainMode(), TReplayGainMode::Album);
    Item("Track")->trigger();
    Window->Shuffle->click();
    EXPECT_EQ(GainMode(), TReplayGainMode::Track) << "only Auto follows the order";
}

TEST_F(Listening, TheVolumeTheGainModeAndGaplessAreKeptAcrossARestart) {
    // All three choices differ from the starting state, so a new window that merely came up with
    // its defaults would fail the checks.
    Control().findChild<QSlider*>()->setValue(35);
    Item("Auto")->trigger();
    Item("Gapless")->trigger();
    Restart();
    EXPECT_EQ(Control().Volume(), 35);
    EXPECT_DOUBLE_EQ(Media.Volume(), 0.35);
    EXPECT_TRUE(Item("Auto")->isChecked());
    // The new window starts in order, so the restored Auto stands for Album.
    EXPECT_EQ(GainMode(), TReplayGainMode::Album);
    EXPECT_FALSE(Item("Gapless")->isChecked());
    EXPECT_FALSE(Media.Gapless());
    // The file itself is read as well, to show that the volume reached the disk and not just the
    // new window.
    const std::optional<std::string> own = ReadFileIfExists(ConfigFile(OwnSettingsFileName));
    ASSERT_TRUE(own);
    EXPECT_NE(own->find("Volume=35"), std::string::npos) << *own;
}

TEST_F(Listening, TheControlSitsRightOfTheSettingsButtonInsideThePanel) {
    const QRect settingsButton = Window->ToolbarButton972->geometry();
    const QRect control = Control().geometry();
    EXPECT_GT(control.left(), settingsButton.right());
    // QRect's right() is the last column inside, left + width - 1, so a width of 440 ends at
    // column 439.
    EXPECT_LE(control.right(), 440 - 1);
    EXPECT_EQ(Control().parentWidget(), Window->Panel3);
}

TEST_F(Listening, InOrderEachHintIsTheEntryTheEndThenPlays) {
    AddEntries(3);
    PlayRowAt(0);
    std::string played;
    for (int i = 0; i < 5; ++i)
        played += EndIntoHint().substr(7, 1); // "/music/x.wav"
    // Row 0 plays a, so the five ends lead to b and c, wrap with loop on to a, then go to b and c
    // again.
    EXPECT_EQ(played, "bcabc");
}

TEST_F(Listening, ShuffledTheDrawMadeForTheHintIsTheOneNextTakes) {
    AddEntries(5);
    Window->ShuffleClick();
    Window->NextSClick();
    Settle();
    // The set starts with the entry already open. Four more make five distinct paths only if no
    // draw repeats one within the cycle.
    std::set<std::string> cycle{Media.OpenPath()};
    for (int i = 0; i < 4; ++i)
        cycle.insert(EndIntoHint());
    EXPECT_EQ(cycle.size(), 5u) << "a cycle plays every entry once";
    for (int i = 0; i < 6; ++i)
        EndIntoHint(); // with loop on, into the next cycle
}

TEST_F(Listening, TheHintFollowsEditsAndModes) {
    AddEntries(3);
    // The last row plays, so what follows it depends on loop alone.
    PlayRowAt(2);
    Settle();
    EXPECT_EQ(Media.NextHint(), "/music/a.wav") << "loop on wraps";
    SetLoop(false);
    // The refresh is coalesced, so each change is settled before the hint is read.
    Settle();
    EXPECT_EQ(Media.NextHint(), "") << "the end of the list without loop";
    SetLoop(true);
    PlayRowAt(0);
    Settle();
    EXPECT_EQ(Media.NextHint(), "/music/b.wav");
    // The hinted row itself goes, and the hint must pass to the one after it.
    Items().Delete(1);
    Settle();
    EXPECT_EQ(Media.NextHint(), "/music/c.wav");
    Window->TBPlayModeClick();
    Settle();
    EXPECT_EQ(Media.NextHint(), "") << "preview ends each entry by a stop";
    Window->TBPlayModeClick();
    Settle();
    EXPECT_EQ(Media.NextHint(), "/music/c.wav");
}

TEST_F(Listening, WithGaplessSwitchedOffEveryEntryOpensAfresh) {
    AddEntries(3);
    Item("Gapless")->trigger();
    EXPECT_FALSE(Media.Gapless());
    PlayRowAt(0);
    Settle();
    // EndIntoHint would fail here, as it expects the device to take the next entry over.
    PlayToEnd();
    EXPECT_EQ(Playing(), "B");
    EXPECT_TRUE(Media.TakenOver.empty());

    // No Settle follows, on purpose: the hint must be there when the trigger returns. B is
    // playing, so it is C.
    Item("Gapless")->trigger();
    EXPECT_TRUE(Media.Gapless());
    EXPECT_EQ(Media.NextHint(), "/music/c.wav") << "switched on, the device is told at once";
}

TEST_F(Listening, ALoadsStartGivesTheHintOfTheModesThatFollowIt) {
    const std::string song = Playable("song.wav");
    const std::string list = Disk.File("one.mpl", "h\r\nSong\r\n" + song + "\r\n");
    SetLoop(false);
    Window->LoadIt(list); // its start has loop on for that start alone
    Settle();
    ASSERT_EQ(Media.OpenPath(), song);
    // With loop on, a list of one wraps to itself, so a hint left from the start would name the
    // song again.
    EXPECT_EQ(Media.NextHint(), "") << "one entry with loop off: nothing follows it";
}

TEST_F(Listening, TheMarkFollowsItsRowThroughTheWindowsMovesAndDeletes) {
    AddEntries(4);
    Focus(Items().Item(2));
    Window->PlayClick();
    ASSERT_EQ(Marked(), "C");

    // Moving back acts on the focused row. C goes up first, giving ACBD, then B goes up past it,
    // giving ABCD.
    Focus(Row('C'));
    Window->MoveBackClick(); // the playing row itself moves
    Focus(Row('B'));
    Window->MoveBackClick(); // its neighbour moves, and the playing row is the one copied over
    EXPECT_EQ(Order(), "ABCD");
    EXPECT_EQ(Marked(), "C");
    // The index is checked too: the mark is back at row 2, where it started, after being at row 1
    // in between.
    EXPECT_EQ(Window->FileList->PlayingItem()->Index(), 2);

    // Deleting works on the selection, so it is narrowed to the one row meant to go.
    Items().ClearSelection();
    Row('D')->SetSelected(true);
    Window->TBDeleteClick(); // stops the entry, which is no end: the mark stays
    EXPECT_EQ(Order(), "ABC");
    EXPECT_EQ(Marked(), "C");

    Items().ClearSelection();
    Row('C')->SetSelected(true);
    Window->TBDeleteClick();
    // This time the marked row itself was deleted, and the mark goes with it instead of passing to
    // a neighbour.
    EXPECT_EQ(Marked(), "");
}

TEST_F(Listening, TheMarkPassesOnAtEachEndAndGoesAfterTheLast) {
    AddEntries(3);
    Window->TBLoopClick(); // loop off
    Focus(Items().Item(1));
    Window->PlayClick();
    EXPECT_EQ(Marked(), "B");
    // Selection and mark are separate: B stays selected while the mark moves on to C.
    Row('B')->SetSelected(true);
    PlayToEnd();
    EXPECT_EQ(Marked(), "C") << "the next entry takes the mark";
    PlayToEnd();
    EXPECT_EQ(Playing(), "");
    EXPECT_EQ(Marked(), "") << "nothing follows the last entry without loop";
}

TEST_F(Listening, AnEntryThatFailsToOpenLeavesNoMark) {
    AddEntries(2);
    AddEntry("Missing", "/music/missing.wav");
    Focus(Items().Item(0));
    Window->PlayClick();
    // A has been played and paused, so there is an earlier mark that the failed open must not
    // leave behind.
    Window->PauseClick();
    Focus(Items().Item(2));
    Window->PlayClick();
    // The entry that would not open is also taken out of the list.
    EXPECT_EQ(Order(), "AB");
    EXPECT_EQ(Marked(), "");
}

} // namespace
