// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/PlaylistFixture.h"

#include <QAction>
#include <QEventLoop>

#include <functional>

namespace {

// Commands queued faster than entries open: each moves the rows, the opens coalesce.
class CommandBurst : public PlaylistFixture {
protected:
    void Queue(std::function<void()> command) {
        QMetaObject::invokeMethod(Window.get(), std::move(command), Qt::QueuedConnection);
    }
    void QueueNext(int count) {
        for (int i = 0; i < count; ++i)
            QMetaObject::invokeMethod(Window->NextSong1, &QAction::trigger, Qt::QueuedConnection);
    }
    // Hands out everything queued from a running event loop, as the program's own loop does,
    // then whatever the burst left owed.
    void Drain() {
        QEventLoop loop;
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        loop.exec();
        for (int turn = 0; turn < 10 && Window->MediaPlayer1->OpenOwed(); ++turn)
            QCoreApplication::processEvents();
        ASSERT_FALSE(Window->MediaPlayer1->OpenOwed());
    }
    std::string FocusedPath() { return Items().Focused() ? Items().Focused()->SubItem(0) : ""; }
};

TEST_F(CommandBurst, QueuedNextsMoveEveryStepButOpenOnlyTheFirstAndTheLast) {
    struct TCase {
        int Entries;
        int Nexts;
        bool Shuffle;
    };
    for (const TCase c :
         {TCase{7, 1, false}, TCase{7, 2, false}, TCase{7, 1000, false}, TCase{6, 5, true}}) {
        SCOPED_TRACE(testing::Message() << c.Nexts << " Next, shuffle " << c.Shuffle);
        Items().Clear();
        AddEntries(c.Entries);
        if (Window->ShuffleOn != c.Shuffle)
            Window->ShuffleClick();
        if (Window->LoopOn == c.Shuffle)
            Window->TBLoopClick(); // in order with loop, shuffled without: no new cycle
        Media.Opened.clear();

        QueueNext(c.Nexts);
        // A command queued behind the burst is answered before the burst's last open.
        std::size_t openedWhenLoopToggled = 0;
        const bool loopBefore = Window->LoopOn;
        Queue([&] {
            openedWhenLoopToggled = Media.Opened.size();
            Window->Loop1->trigger();
        });
        Drain();

        EXPECT_EQ(openedWhenLoopToggled, 1u);
        EXPECT_NE(Window->LoopOn, loopBefore);
        EXPECT_EQ(Media.Opened.size(), c.Nexts == 1 ? 1u : 2u);
        ASSERT_FALSE(Media.Opened.empty());
        EXPECT_EQ(Media.Opened.back(), FocusedPath()) << "the last step's row is the one playing";
        EXPECT_EQ(Media.OpenPath(), FocusedPath());
        EXPECT_EQ(Media.Mode(), mpPlaying);
        ASSERT_TRUE(Items().Focused());
        EXPECT_EQ(Window->CurrentIndex, Items().Focused()->Index());
        EXPECT_TRUE(Caption().contains(QString::fromStdString(Items().Focused()->Caption())));
        if (c.Shuffle) {
            EXPECT_EQ(Items().SelCount(), c.Entries - c.Nexts) << "one draw per Next";
            EXPECT_FALSE(Items().Focused()->Selected());
        } else {
            EXPECT_EQ(Items().Focused()->Index(), (c.Nexts - 1) % c.Entries) << "one row per Next";
        }
    }
}

// What reads or drives the player behind a burst acts on the entry the burst ends on.
TEST_F(CommandBurst, APauseQueuedBehindABurstStopsTheEntryTheBurstEndsOn) {
    AddEntries(7);
    QueueNext(10);
    Queue([this] { Window->Pause2->trigger(); });
    Drain();
    EXPECT_EQ(Media.OpenPath(), "/music/c.wav");
    EXPECT_EQ(Media.Mode(), mpStopped);
    EXPECT_EQ(Media.Opened.size(), 2u);
}

// A Play of the file the burst owes starts it once; another one replaces what is owed.
TEST_F(CommandBurst, APlayQueuedBehindABurstOpensWhatItNames) {
    AddEntries(7);
    QueueNext(4);
    Queue([this] { Window->PlayClick(); });
    Drain();
    EXPECT_EQ(Media.Opened, (std::vector<std::string>{"/music/a.wav", "/music/d.wav"}));
    EXPECT_EQ(Playing(), "D");

    Media.Opened.clear();
    QueueNext(2);
    Queue([this] {
        Focus(Items().Item(0));
        Window->PlayClick();
    });
    Drain();
    EXPECT_EQ(Media.Opened, (std::vector<std::string>{"/music/e.wav", "/music/a.wav"}));
    EXPECT_EQ(Playing(), "A");
}

// Outside a running event loop every command opens at once, in its caller's order.
TEST_F(CommandBurst, HandlersCalledInARowEachOpen) {
    AddEntries(3);
    for (int i = 0; i < 3; ++i)
        Window->NextSClick();
    EXPECT_EQ(Media.Opened.size(), 3u);
    EXPECT_EQ(Playing(), "C");
}

// The owed open: every use of the player but naming its file runs it once; an open drops it.
TEST(OwedOpen, RunsOnceBeforeAnyUseAndAnOpenSupersedesIt) {
    TFakeMediaDevice device;
    device.Lengths["/music/a.wav"] = 3000;
    TMediaPlayer player(device);
    const std::vector<std::function<void()>> uses = {
        [&] { (void)player.Mode(); },     [&] { (void)player.Position(); },
        [&] { (void)player.Length(); },   [&] { player.Stop(); },
        [&] { player.SetPosition(0); },   [&] { player.SetNextHint(""); },
        [&] { (void)player.HasVideo(); }, [&] { player.SetVolume(1); },
    };
    for (std::size_t use = 0; use < uses.size(); ++use) {
        SCOPED_TRACE(use);
        int runs = 0;
        player.SetFileName("/music/a.wav");
        player.OweOpen([&] {
            ++runs;
            player.Open();
        });
        (void)player.FileName();
        EXPECT_EQ(runs, 0);
        uses[use]();
        EXPECT_EQ(runs, 1);
        EXPECT_FALSE(player.OpenOwed());
        uses[use]();
        EXPECT_EQ(runs, 1);
    }
    int runs = 0;
    player.OweOpen([&] { ++runs; });
    player.Open();
    EXPECT_FALSE(player.OpenOwed());
    (void)player.Mode();
    EXPECT_EQ(runs, 0);
}

} // namespace
