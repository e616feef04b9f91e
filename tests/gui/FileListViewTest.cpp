// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileviews/FileListView.h"
#include "core/fs/ShellInfo.h"
#include "core/rules/FileTypeFilter.h"
#include "support/TempTree.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class FileListView : public ::testing::Test {
protected:
    std::vector<std::string> Paths() const {
        std::vector<std::string> paths;
        for (int i = 0; i < View.Items()->Count(); ++i)
            paths.push_back(View.Items()->Item(i)->SubItem(0));
        return paths;
    }
    TTempTree Disk;
    TShellInfo Shell;
    TFileTypeFilter Filter; // off: every file becomes a row
    TFileListView View{Shell, Filter};
};

// The walk's own order and loop cases are FolderWalk's unit tests; here, that the view's rows
// follow it.
TEST_F(FileListView, AFolderAddsItsFilesDepthFirstInFolderOrder) {
    // Made in an order unlike the wanted one, so that the file system's raw order would show it.
    Disk.File("music/e.ogg");
    Disk.File("music/Sub/Deeper/d.wav");
    Disk.File("music/b.mp3");
    Disk.File("music/Sub/c.mp3");
    Disk.File("music/A.mp3");
    const std::string music = Disk.Root() + "/music";
    const std::vector<std::string> expected{music + "/A.mp3", music + "/b.mp3", music + "/e.ogg",
                                            music + "/Sub/c.mp3", music + "/Sub/Deeper/d.wav"};

    EXPECT_EQ(View.AddFile(music), nullptr);
    EXPECT_EQ(Paths(), expected);
    ASSERT_EQ(View.Items()->Count(), 5);
    const TListItem* first = View.Items()->Item(0);
    EXPECT_EQ(first->Caption(), TShellInfo::DisplayName(expected[0]));
    EXPECT_EQ(first->SubItems(), std::vector<std::string>{expected[0]});
}

TEST_F(FileListView, AFileRowCarriesItsNameItsPathAndItsTypesIcon) {
    const std::string song = Disk.File("Songs/Good Song.MP3");
    const TListItem* row = View.AddFile(song);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Caption(), "Good Song.MP3");
    EXPECT_EQ(row->SubItem(0), song);
    EXPECT_EQ(row->ImageIndex(), Shell.IconIndex(Disk.Root() + "/other.mp3", false))
        << "icons are shared per type";
    EXPECT_NE(row->ImageIndex(), Shell.RootInfo().IconIndex);
    EXPECT_EQ(Shell.Icon(row->ImageIndex()).GenericName, "audio-x-generic");
    EXPECT_FALSE(View.Items()->data(View.Items()->index(0, 0), Qt::DecorationRole).isNull());

    const TListItem* placeholder = View.AddPlaceholder();
    EXPECT_EQ(placeholder->Caption(), "????");
    EXPECT_TRUE(placeholder->SubItems().empty());
    EXPECT_EQ(placeholder->ImageIndex(), Shell.RootInfo().IconIndex);
    EXPECT_EQ(Shell.RootInfo().TypeName, "Folder");
}

// The view holds the filter it was made with, not a copy: each add asks it as it is then.
TEST_F(FileListView, TheFilterAsItIsAtEachAddDecidesWhichFilesBecomeRows) {
    const std::string song = Disk.File("Music/song.MP3");
    const std::string readme = Disk.File("Music/readme");
    const std::string take = Disk.File("Music/take.wav");
    Filter.On = true;
    Filter.List = std::make_unique<std::vector<std::string>>(std::vector<std::string>{"mp3"});

    EXPECT_NE(View.AddFile(song), nullptr);
    EXPECT_EQ(View.AddFile(readme), nullptr);
    EXPECT_EQ(View.AddFile(take), nullptr);
    EXPECT_EQ(Paths(), std::vector<std::string>{song});

    Filter.List->push_back("WAV");
    EXPECT_NE(View.AddFile(take), nullptr) << "an entry added to the list counts at once";
    View.Items()->Clear();
    View.AddFile(Disk.Root() + "/Music");
    EXPECT_EQ(Paths(), (std::vector<std::string>{song, take})) << "a folder's walk asks it too";

    Filter.On = false;
    EXPECT_NE(View.AddFile(readme), nullptr);
    EXPECT_NE(View.AddFile(song), nullptr) << "no duplicate check";
    EXPECT_EQ(Paths(), (std::vector<std::string>{song, take, readme, song}));

    Filter.On = true;
    Filter.List.reset();
    EXPECT_EQ(View.AddFile(song), nullptr) << "on without a list: nothing is let in";
}

TEST_F(FileListView, NothingThereAddsNothing) {
    Disk.Folder("empty");
    EXPECT_EQ(View.AddFile(Disk.Root() + "/empty"), nullptr);
    EXPECT_EQ(View.AddFile(Disk.Root() + "/missing.mp3"), nullptr);
    EXPECT_EQ(View.AddFile(""), nullptr);
    EXPECT_EQ(View.Items()->Count(), 0);
}

TEST_F(FileListView, AFolderMetAgainIsCountedNotAddedAgain) {
    const std::string a = Disk.File("top/a.wav");
    const std::string b = Disk.File("top/inner/b.wav");
    Disk.Link(Disk.Root() + "/top", "top/inner/up");
    Disk.Link(Disk.Root() + "/top/inner", "top/side");

    EXPECT_EQ(View.AddFile(Disk.Root() + "/top"), nullptr);
    EXPECT_EQ(Paths(), (std::vector<std::string>{a, b}));
    EXPECT_EQ(View.Skipped().Repeated, 2u);
    View.AddFile(Disk.Root() + "/top/inner");
    // Each add walks afresh: "top" is entered again, below "inner", which this add met first.
    EXPECT_EQ(Paths(), (std::vector<std::string>{a, b, b, Disk.Root() + "/top/inner/up/a.wav"}));
    EXPECT_EQ(View.Skipped().Repeated, 4u) << "summed over adds";
    View.ClearSkipped();
    EXPECT_EQ(View.Skipped().Total(), 0u);
}

// The stop request belongs to the add it is given to: the adds after it, with none or with
// another, walk on their own terms.
TEST_F(FileListView, AWalkThatIsToldToStopKeepsWhatItAddedAndOnlyThatAddStops) {
    const std::string a = Disk.File("top/a.wav");
    const std::string b = Disk.File("top/b.wav");
    const std::string c = Disk.File("top/c.wav");
    std::vector<std::size_t> asked;
    const TKeepWalking stopAtTwo = [&](std::size_t met) {
        asked.push_back(met);
        return met < 2;
    };
    EXPECT_EQ(View.AddFile(Disk.Root() + "/top", stopAtTwo), nullptr);
    EXPECT_EQ(Paths(), (std::vector<std::string>{a, b}));
    EXPECT_EQ(asked, (std::vector<std::size_t>{1, 2}));

    View.Items()->Clear();
    View.AddFile(Disk.Root() + "/top");
    EXPECT_EQ(Paths(), (std::vector<std::string>{a, b, c})) << "an add without one is not stopped";
    EXPECT_EQ(asked.size(), 2u) << "nor asks the earlier add's";

    View.Items()->Clear();
    View.AddFile(Disk.Root() + "/top", "Top", TEntryKind::Folder, stopAtTwo);
    EXPECT_EQ(Paths(), (std::vector<std::string>{a, b})) << "an add of a known kind is stopped too";
    EXPECT_EQ(asked, (std::vector<std::size_t>{1, 2, 1, 2})) << "counted afresh in each add";
}

// Makes folders impossible to list while it lives: unreadable to a user, and for root (who reads
// everything) no descriptor left to open one with.
class TUnlistable {
public:
    explicit TUnlistable(const std::string& folder) : FFolder(folder) {
        if (geteuid() != 0) {
            fs::permissions(folder, fs::perms::none);
            return;
        }
        getrlimit(RLIMIT_NOFILE, &FLimit);
        // The next descriptor would be the lowest free one; a limit there refuses it.
        const int lowestFree = dup(0);
        close(lowestFree);
        rlimit tight = FLimit;
        tight.rlim_cur = static_cast<rlim_t>(lowestFree);
        setrlimit(RLIMIT_NOFILE, &tight);
    }
    ~TUnlistable() {
        if (geteuid() != 0)
            fs::permissions(FFolder, fs::perms::owner_all);
        else
            setrlimit(RLIMIT_NOFILE, &FLimit);
    }

private:
    std::string FFolder;
    rlimit FLimit{};
};

TEST_F(FileListView, AFolderThatCannotBeListedBecomesOneRow) {
#if defined(__SANITIZE_ADDRESS__)
    if (geteuid() == 0)
        GTEST_SKIP() << "the sanitizers open descriptors of their own while they check";
#endif
    const std::string locked = Disk.Folder("locked");
    Disk.File("locked/inside.mp3");
    Filter.On = true; // with no list: no file is let in, whatever its name
    const TListItem* row = nullptr;
    {
        const TUnlistable unlistable(locked);
        row = View.AddFile(locked);
    }
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Caption(), "locked");
    EXPECT_EQ(row->SubItem(0), locked);
    EXPECT_EQ(row->ImageIndex(), Shell.RootInfo().IconIndex) << "a folder's icon";
    EXPECT_EQ(View.Items()->Count(), 1);
}

TEST_F(FileListView, NamesThatAreNotUtf8AreAddedByteForByte) {
    const std::string odd = Disk.File("caf\xE9.wav");
    Disk.File("ok.wav");
    View.AddFile(Disk.Root());
    EXPECT_EQ(Paths(), (std::vector<std::string>{odd, Disk.Root() + "/ok.wav"}));
}

TEST_F(FileListView, ADropReportsItsLocalFilesOnceInOrderWithThePoint) {
    View.SetAcceptFiles(true);
    EXPECT_TRUE(View.acceptDrops());
    std::vector<std::vector<std::string>> drops;
    QPoint point;
    View.OnFileDrop = [&](const std::vector<std::string>& files, int x, int y) {
        drops.push_back(files);
        point = QPoint(x, y);
    };
    const std::string odd = Disk.Root() + "/b\xFF.mp3";
    QMimeData data;
    data.setData("text/uri-list", QByteArray("file://") + QByteArray::fromStdString(Disk.Root()) +
                                      "/c%20c.wav\r\nhttps://example.org/x.mp3\r\nfile://" +
                                      QByteArray::fromStdString(Disk.Root()) +
                                      "/b%FF.mp3\r\nfile://otherhost/x.mp3\r\n"
                                      "file:///etc/passwd%00.mp3\r\n"
                                      "file:///music/a.mp3\r\nfile://LocalHost/music/d.mp3\r\n");
    // As a drag from a file manager arrives: it enters the view, which takes it, then drops.
    QDragEnterEvent enter(QPoint(12, 34), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&View, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(12, 34), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&View, &drop);

    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0], (std::vector<std::string>{Disk.Root() + "/c c.wav", odd, "/music/a.mp3",
                                                  "/music/d.mp3"}))
        << "a file of another host is not the local file of the same path, and a NUL ends no "
           "name short";
    EXPECT_EQ(point, QPoint(12, 34));
    EXPECT_EQ(View.Items()->Count(), 0) << "the view adds nothing itself";
}

} // namespace

namespace {

// Past the longest path the system takes at once (PATH_MAX), a folder's files are rows all the
// same, whether the add starts above it or there, and a file there is added by its path.
TEST_F(FileListView, FoldersAndFilesBeyondTheLongestPathAreAdded) {
    std::vector<std::string> bottom;
    const std::string deep = Disk.Chain(2100, [&](int fd, int level, const std::string& path) {
        if (level != 2100)
            return;
        for (const char* name : {"a.wav", "b.wav", "c.wav"}) {
            TTempTree::FileAt(fd, name);
            bottom.push_back(path + "/" + name);
        }
    });
    ASSERT_GT(deep.size(), std::size_t{PATH_MAX});
    for (const std::string& folder : {Disk.Root(), deep}) {
        SCOPED_TRACE(folder.size());
        View.Items()->Clear();
        EXPECT_EQ(View.AddFile(folder), nullptr);
        EXPECT_EQ(Paths(), bottom);
    }
    View.Items()->Clear();
    const TListItem* row = View.AddFile(bottom[1]);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Caption(), "b.wav");
    EXPECT_EQ(Paths(), std::vector<std::string>{bottom[1]});
    EXPECT_EQ(View.Skipped().Total(), 0u);
}

} // namespace
