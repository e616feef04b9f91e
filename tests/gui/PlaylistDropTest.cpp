// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/PlaylistFixture.h"

#include "platform/widgets/ToolbarButton97.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class PlaylistDrop : public PlaylistFixture {
protected:
    void Drop(const std::vector<std::string>& files) { Window->FileList->OnFileDrop(files, 5, 5); }
    std::vector<std::string> Paths() {
        std::vector<std::string> paths;
        for (int i = 0; i < Items().Count(); ++i)
            paths.push_back(Items().Item(i)->SubItem(0));
        return paths;
    }
};

TEST_F(PlaylistDrop, TwoFilesAreAppendedAndTheFirstPlays) {
    AddEntries(2);
    Items().Item(1)->SetSelected(true);
    const std::string one = Playable("one.wav");
    const std::string two = Playable("two.mp3");
    Drop({one, two});

    EXPECT_EQ(Paths(), (std::vector<std::string>{"/music/a.wav", "/music/b.wav", one, two}));
    EXPECT_EQ(Items().Focused(), Items().Item(2));
    EXPECT_EQ(Selected(), "Bone.wav") << "the earlier selection stays";
    EXPECT_EQ(Window->CurrentIndex, 2);
    EXPECT_EQ(Playing(), "one.wav");
    EXPECT_EQ(Caption(), "Kestrova v1.1 [one.wav]");
    EXPECT_FALSE(Window->FileList->ShowHint());
}

TEST_F(PlaylistDrop, AFolderFirstAddsEverythingAndPlaysNothing) {
    AddEntries(1);
    Focus(Items().Item(0));
    Window->PlayClick();
    const std::string inside = Playable("album/track.wav");
    Playable("album/notes.txt");
    const std::string loose = Playable("loose.au");
    Drop({Disk.Path("album"), loose});

    EXPECT_EQ(Paths(), (std::vector<std::string>{"/music/a.wav", inside, loose}));
    EXPECT_EQ(Items().Focused(), Items().Item(0)) << "the drop focuses nothing";
    EXPECT_EQ(Playing(), "") << "the empty file name fails to open, which stops the old entry";
    EXPECT_EQ(Caption(), "Kestrova v1.1 ");
    EXPECT_EQ(Items().Count(), 3) << "the focused row is not the failed file, so it stays";
}

TEST_F(PlaylistDrop, TheSameFileTwiceGivesTwoEntries) {
    const std::string one = Playable("one.wav");
    Drop({one, one});
    EXPECT_EQ(Paths(), (std::vector<std::string>{one, one}));
    EXPECT_EQ(Playing(), "one.wav");
}

TEST_F(PlaylistDrop, OnlyRejectedFilesStopWhatPlayed) {
    AddEntries(1);
    Focus(Items().Item(0));
    Window->PlayClick();
    Drop({Playable("readme.txt")});
    EXPECT_EQ(Items().Count(), 1);
    EXPECT_EQ(Playing(), "");
}

} // namespace

namespace {

// A folder whose names can be read but whose files cannot be reached: the add says how many were
// left out instead of dropping them without a word.
TEST_F(PlaylistDrop, FilesAFolderAddCouldNotReachAreCountedInTheTray) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root reaches every file";
    Playable("album/one.wav");
    Playable("album/locked/two.wav");
    Playable("album/locked/three.wav");
    const std::string locked = Disk.Path("album/locked");
    ASSERT_EQ(chmod(locked.c_str(), S_IRUSR), 0); // listable, not searchable
    Drop({Disk.Path("album")});
    chmod(locked.c_str(), S_IRWXU);
    EXPECT_EQ(Items().Count(), 1);
    EXPECT_TRUE(ToolTip().startsWith(QStringLiteral("2 file(s)"))) << ToolTip().toStdString();
    EXPECT_EQ(Window->FileList->Skipped().Total(), 0u) << "told once";
}

// On a clock that moves a second at each look, the drop's work shows its progress at its first
// look and takes the Escape pressed meanwhile: the folder's walk stops there, keeping its rows.
// The stop was that drop's own: the next one walks the folder to its end.
TEST_F(PlaylistDrop, EscapeStopsTheFolderWalkOfItsDropOnly) {
    for (int i = 0; i < 200; ++i)
        Playable("many/" + std::to_string(1000 + i) + ".wav");
    const std::string many = Disk.Path("many");
    std::int64_t now = 0;
    Window->LongWorkClock = [&now] { return now += 1000; };
    QCoreApplication::postEvent(Window.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, {}));
    Drop({many});
    const int kept = Items().Count();
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, 200) << "stopped before the end";

    Drop({many});
    EXPECT_EQ(Items().Count(), kept + 200);
}

} // namespace
