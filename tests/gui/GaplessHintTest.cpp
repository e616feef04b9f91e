#include "support/PlaylistFixture.h"

#include <QAction>

#include <fstream>

#include <set>

namespace {

class GaplessHint : public PlaylistFixture {
protected:
    // Starts the row as a click would: selected, focused and played.
    void PlayRowAt(int index) {
        Items().ClearSelection();
        Items().Item(index)->SetSelected(true);
        Focus(Items().Item(index));
        Window->PlayClick();
    }
    void SetLoop(bool on) {
        if (Window->LoopOn != on)
            Window->TBLoopClick();
    }
    // Lets the coalesced refresh of the hint run.
    void Settle() { Deliver(); }
    // Plays to the end and checks that what Next opened is what was hinted, taken over without
    // a new open; returns the hinted path.
    std::string EndIntoHint() {
        const std::string hint = Media.NextHint();
        const std::size_t takenBefore = Media.TakenOver.size();
        PlayToEnd();
        EXPECT_FALSE(hint.empty());
        EXPECT_EQ(Media.TakenOver.size(), takenBefore + 1);
        EXPECT_EQ(Media.OpenPath(), hint);
        EXPECT_EQ(Media.Mode(), mpPlaying);
        return hint;
    }
};

TEST_F(GaplessHint, InOrderEachHintIsTheEntryTheEndThenPlays) {
    AddEntries(3);
    PlayRowAt(0);
    std::string played;
    for (int i = 0; i < 5; ++i)
        played += EndIntoHint().substr(7, 1); // "/music/x.wav"
    EXPECT_EQ(played, "bcabc");
}

TEST_F(GaplessHint, ShuffledTheDrawMadeForTheHintIsTheOneNextTakes) {
    AddEntries(5);
    Window->ShuffleClick();
    Window->NextSClick();
    Settle();
    std::set<std::string> cycle{Media.OpenPath()};
    for (int i = 0; i < 4; ++i)
        cycle.insert(EndIntoHint());
    EXPECT_EQ(cycle.size(), 5u) << "a cycle plays every entry once";
    for (int i = 0; i < 6; ++i)
        EndIntoHint(); // with loop on, into the next cycle
}

TEST_F(GaplessHint, AChangeAfterTheHintVoidsItsDraw) {
    AddEntries(6);
    Window->ShuffleClick();
    Window->NextSClick();
    Settle();
    for (int round = 0; round < 3; ++round) {
        const std::string hinted = Media.NextHint();
        // Unselected, the hinted row counts as played: the next draw must not take it, even when
        // the end comes before the hint could be drawn again.
        for (int i = 0; i < Items().Count(); ++i)
            if (Items().Item(i)->SubItem(0) == hinted)
                Items().Item(i)->SetSelected(false);
        if (Items().SelCount() == 0)
            break;
        PlayToEnd();
        EXPECT_NE(Media.OpenPath(), hinted);
        EXPECT_EQ(Media.Mode(), mpPlaying);
        Settle();
    }
}

TEST_F(GaplessHint, TheHintFollowsEditsAndModes) {
    AddEntries(3);
    PlayRowAt(2);
    Settle();
    EXPECT_EQ(Media.NextHint(), "/music/a.wav") << "loop on wraps";
    SetLoop(false);
    Settle();
    EXPECT_EQ(Media.NextHint(), "") << "the end of the list without loop";
    SetLoop(true);
    PlayRowAt(0);
    Settle();
    EXPECT_EQ(Media.NextHint(), "/music/b.wav");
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

TEST_F(GaplessHint, ManyChangesInOneTurnGiveOneHint) {
    AddEntries(4);
    PlayRowAt(0);
    Settle();
    const std::size_t before = Media.Hints.size();
    for (int i = 0; i < 20; ++i)
        Items().Item(i % 4)->SetSelected(i % 2 == 0);
    Items().ClearSelection();
    Items().Item(2)->SetSelected(true);
    Focus(Items().Item(2));
    Settle();
    EXPECT_EQ(Media.Hints.size(), before + 1);
    EXPECT_EQ(Media.NextHint(), "/music/d.wav");
}

TEST_F(GaplessHint, SwitchedOffEveryEntryOpensAfresh) {
    AddEntries(3);
    EXPECT_TRUE(Window->Gapless1->isChecked());
    Window->Gapless1->trigger();
    EXPECT_FALSE(Media.Gapless());
    PlayRowAt(0);
    Settle();
    PlayToEnd();
    EXPECT_EQ(Playing(), "B");
    EXPECT_TRUE(Media.TakenOver.empty());

    Window->Gapless1->trigger();
    EXPECT_TRUE(Media.Gapless());
    EXPECT_EQ(Media.NextHint(), "/music/c.wav") << "switched on, the device is told at once";
}

} // namespace

namespace {

TEST_F(GaplessHint, ALoadsStartGivesTheHintOfTheModesThatFollowIt) {
    const std::string song = Playable("song.wav");
    const std::string list = Disk.File("one.mpl", "h\r\nSong\r\n" + song + "\r\n");
    SetLoop(false);
    Window->LoadIt(list); // its start has loop on for that start alone
    Settle();
    ASSERT_EQ(Media.OpenPath(), song);
    EXPECT_EQ(Media.NextHint(), "") << "one entry with loop off: nothing follows it";
}

} // namespace
