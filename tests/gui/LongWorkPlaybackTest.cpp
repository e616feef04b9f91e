// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/PlaylistFixture.h"

#include <algorithm>
#include <cstdint>
#include <functional>

// The music goes on while a long add or load fills the list: an entry that ends meanwhile is
// followed at once, and the work, once done, leaves what started playing.

namespace {

class LongWorkPlayback : public PlaylistFixture {
protected:
    // A folder of count files the fake device plays; returns its path.
    std::string Folder(int count) {
        for (int i = 0; i < count; ++i)
            Playable("many/" + std::to_string(1000 + i) + ".wav");
        return Disk.Path("many");
    }
    // The long work's clock moves a second at each look (its start is the first). At look `at`
    // happens is done, while the rows are still arriving, and the window then handles it; at
    // the look after, what plays is noted.
    void DuringWork(int at, std::function<void()> happens) {
        Window->LongWorkClock = [this, at, happens] {
            ++Looks;
            if (Looks == at) {
                RowsThen = Items().Count();
                happens();
            } else if (Looks == at + 1) {
                PlayingThen = Playing();
                IndexThen = Window->CurrentIndex;
            }
            return std::int64_t{Looks} * 1000;
        };
    }
    void EndDuringWork() {
        DuringWork(2, [this] { Media.Advance(Media.Length()); });
    }
    void Drop(const std::vector<std::string>& files) { Window->FileList->OnFileDrop(files, 5, 5); }
    long OpensOf(const std::string& path) const {
        return std::count(Media.Opened.begin(), Media.Opened.end(), path);
    }

    int Looks = 0;
    int RowsThen = -1;
    std::string PlayingThen;
    int IndexThen = -1;
};

// A folder dropped first starts nothing of its own: the entry after the one that ended follows
// it, in order, from the rows as they stand, and plays on once the folder is in.
TEST_F(LongWorkPlayback, AnEntryEndingDuringAFolderAddIsFollowedInOrder) {
    AddEntries(2);
    Window->NextSClick();
    ASSERT_EQ(Playing(), "A");
    const std::string many = Folder(400);
    EndDuringWork();
    Drop({many});

    EXPECT_GT(RowsThen, 2);
    EXPECT_LT(RowsThen, 402) << "the end came while the folder was walked";
    EXPECT_EQ(PlayingThen, "B") << "the next entry started at once";
    EXPECT_EQ(Items().Count(), 402) << "the add went on to its end";
    EXPECT_EQ(Playing(), "B");
    EXPECT_EQ(OpensOf("/music/b.wav"), 1) << "the add's end does not open it again";
}

// Shuffled, the draw is among the rows there are when the entry ends.
TEST_F(LongWorkPlayback, AnEntryEndingDuringAFolderAddIsFollowedByADrawFromTheRowsSoFar) {
    AddEntries(2);
    Window->ShuffleClick();
    Window->NextSClick();
    const std::string first = Playing();
    ASSERT_NE(first, "");
    const std::string many = Folder(400);
    EndDuringWork();
    Drop({many});

    EXPECT_LT(RowsThen, 402);
    EXPECT_NE(PlayingThen, "");
    EXPECT_NE(PlayingThen, first) << "an unplayed entry is drawn";
    EXPECT_GE(IndexThen, 0);
    EXPECT_LT(IndexThen, RowsThen) << "drawn among the rows there were";
    EXPECT_EQ(Items().Count(), 402);
    EXPECT_EQ(Playing(), PlayingThen);
    EXPECT_EQ(Media.Opened.size(), 2u) << "nothing else opened once the add was over";
}

// A drop starts its first file when done; an entry that ends before that starts it then, and
// the drop's end leaves it playing.
TEST_F(LongWorkPlayback, AnEntryEndingDuringADropStartsTheFirstDroppedFileOnce) {
    AddEntries(2);
    Window->NextSClick();
    const std::string one = Playable("one.wav");
    const std::string many = Folder(400);
    EndDuringWork();
    Drop({one, many});

    EXPECT_LT(RowsThen, 403);
    EXPECT_EQ(PlayingThen, "one.wav");
    EXPECT_EQ(Items().Count(), 403);
    EXPECT_EQ(Playing(), "one.wav");
    EXPECT_EQ(OpensOf(one), 1);
}

// A load replaces the list and starts its first entry when done; an entry of the old list that
// ends while the new one arrives starts that first entry then, and the load does not move on.
TEST_F(LongWorkPlayback, AnEntryEndingDuringALoadStartsTheFirstLoadedEntryOnce) {
    AddEntries(1);
    Window->NextSClick();
    const std::string song = Playable("song.wav");
    std::string text = "h\r\n";
    for (int i = 0; i < 2000; ++i)
        text += "S" + std::to_string(i) + "\r\n" + song + "\r\n";
    const std::string list = Disk.File("long.mpl", text);
    EndDuringWork();
    Window->LoadIt(list);

    EXPECT_GT(RowsThen, 0);
    EXPECT_LT(RowsThen, 2000);
    EXPECT_EQ(PlayingThen, "S0");
    EXPECT_EQ(IndexThen, 0);
    EXPECT_EQ(Items().Count(), 2000);
    EXPECT_EQ(Window->CurrentIndex, 0) << "still the first entry";
    EXPECT_EQ(OpensOf(song), 1);
    EXPECT_EQ(Playing(), "S0");
}

// The preview clock counts on while the rows arrive, and its Next acts on the rows so far.
TEST_F(LongWorkPlayback, ThePreviewClockCountsDuringAFolderAdd) {
    AddEntries(2, 60000);
    Window->TBPlayModeClick();
    Window->NextSClick();
    const std::string many = Folder(400);
    DuringWork(2, [this] {
        for (int tick = 0; tick < 26; ++tick)
            Tick();
    });
    Drop({many});

    EXPECT_LT(RowsThen, 402);
    EXPECT_EQ(PlayingThen, "B") << "after 26 ticks of playing";
    EXPECT_EQ(Window->PreviewTicks, 0);
    EXPECT_EQ(Playing(), "B");
}

} // namespace
