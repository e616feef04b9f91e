#include "fileviews/FileListView.h"
#include "platform/desktop/ShellInfo.h"
#include "storage/FileTypeFilter.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class FileListView : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }

    std::string Root() const { return Dir.path().toStdString(); }
    std::string Touch(const std::string& relative) {
        const fs::path path = fs::path(Root()) / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "x";
        return path.string();
    }
    std::string Folder(const std::string& relative) {
        const fs::path path = fs::path(Root()) / relative;
        fs::create_directories(path);
        return path.string();
    }
    std::vector<std::string> Paths() const {
        std::vector<std::string> paths;
        for (int i = 0; i < View.Items()->Count(); ++i)
            paths.push_back(View.Items()->Item(i)->SubItem(0));
        return paths;
    }
    QTemporaryDir Dir;
    TShellInfo Shell;
    TFileTypeFilter Filter; // off: every file becomes a row
    TFileListView View{Shell, Filter};
};

// The walk's own order and loop cases are FolderWalk's unit tests; here, that the view's rows
// follow it.
TEST_F(FileListView, AFolderAddsItsFilesDepthFirstInFolderOrder) {
    // Made in an order unlike the wanted one, so that the file system's raw order would show it.
    Touch("music/e.ogg");
    Touch("music/Sub/Deeper/d.wav");
    Touch("music/b.mp3");
    Touch("music/Sub/c.mp3");
    Touch("music/A.mp3");
    const std::string music = Root() + "/music";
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
    const std::string song = Touch("Songs/Good Song.MP3");
    const TListItem* row = View.AddFile(song);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Caption(), "Good Song.MP3");
    EXPECT_EQ(row->SubItem(0), song);
    EXPECT_EQ(row->ImageIndex(), Shell.IconIndex(Root() + "/other.mp3", false))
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
    const std::string song = Touch("Music/song.MP3");
    const std::string readme = Touch("Music/readme");
    const std::string take = Touch("Music/take.wav");
    Filter.On = true;
    Filter.List = std::make_unique<std::vector<std::string>>(std::vector<std::string>{"mp3"});

    EXPECT_NE(View.AddFile(song), nullptr);
    EXPECT_EQ(View.AddFile(readme), nullptr);
    EXPECT_EQ(View.AddFile(take), nullptr);
    EXPECT_EQ(Paths(), std::vector<std::string>{song});

    Filter.List->push_back("WAV");
    EXPECT_NE(View.AddFile(take), nullptr) << "an entry added to the list counts at once";
    View.Items()->Clear();
    View.AddFile(Root() + "/Music");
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
    Folder("empty");
    EXPECT_EQ(View.AddFile(Root() + "/empty"), nullptr);
    EXPECT_EQ(View.AddFile(Root() + "/missing.mp3"), nullptr);
    EXPECT_EQ(View.AddFile(""), nullptr);
    EXPECT_EQ(View.Items()->Count(), 0);
}

TEST_F(FileListView, AFolderMetAgainIsCountedNotAddedAgain) {
    const std::string a = Touch("top/a.wav");
    const std::string b = Touch("top/inner/b.wav");
    fs::create_directory_symlink(Root() + "/top", Root() + "/top/inner/up");
    fs::create_directory_symlink(Root() + "/top/inner", Root() + "/top/side");

    EXPECT_EQ(View.AddFile(Root() + "/top"), nullptr);
    EXPECT_EQ(Paths(), (std::vector<std::string>{a, b}));
    EXPECT_EQ(View.Skipped().Repeated, 2u);
    View.AddFile(Root() + "/top/inner");
    // Each add walks afresh: "top" is entered again, below "inner", which this add met first.
    EXPECT_EQ(Paths(), (std::vector<std::string>{a, b, b, Root() + "/top/inner/up/a.wav"}));
    EXPECT_EQ(View.Skipped().Repeated, 4u) << "summed over adds";
    View.ClearSkipped();
    EXPECT_EQ(View.Skipped().Total(), 0u);
}

// The stop request belongs to the add it is given to: the adds after it, with none or with
// another, walk on their own terms.
TEST_F(FileListView, AWalkThatIsToldToStopKeepsWhatItAddedAndOnlyThatAddStops) {
    const std::string a = Touch("top/a.wav");
    const std::string b = Touch("top/b.wav");
    const std::string c = Touch("top/c.wav");
    std::vector<std::size_t> asked;
    const TKeepWalking stopAtTwo = [&](std::size_t met) {
        asked.push_back(met);
        return met < 2;
    };
    EXPECT_EQ(View.AddFile(Root() + "/top", stopAtTwo), nullptr);
    EXPECT_EQ(Paths(), (std::vector<std::string>{a, b}));
    EXPECT_EQ(asked, (std::vector<std::size_t>{1, 2}));

    View.Items()->Clear();
    View.AddFile(Root() + "/top");
    EXPECT_EQ(Paths(), (std::vector<std::string>{a, b, c})) << "an add without one is not stopped";
    EXPECT_EQ(asked.size(), 2u) << "nor asks the earlier add's";

    View.Items()->Clear();
    View.AddFile(Root() + "/top", "Top", TEntryKind::Folder, stopAtTwo);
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
    const std::string locked = Folder("locked");
    Touch("locked/inside.mp3");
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
    const std::string odd = Root() + "/caf\xE9.wav";
    std::ofstream(odd) << "x";
    Touch("ok.wav");
    View.AddFile(Root());
    EXPECT_EQ(Paths(), (std::vector<std::string>{odd, Root() + "/ok.wav"}));
    fs::remove(odd); // which QTemporaryDir would not see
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
    const std::string odd = Root() + "/b\xFF.mp3";
    QMimeData data;
    data.setData("text/uri-list", QByteArray("file://") + QByteArray::fromStdString(Root()) +
                                      "/c%20c.wav\r\nhttps://example.org/x.mp3\r\nfile://" +
                                      QByteArray::fromStdString(Root()) +
                                      "/b%FF.mp3\r\nfile://otherhost/x.mp3\r\n"
                                      "file:///music/a.mp3\r\nfile://LocalHost/music/d.mp3\r\n");
    // As a drag from a file manager arrives: it enters the view, which takes it, then drops.
    QDragEnterEvent enter(QPoint(12, 34), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&View, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(12, 34), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&View, &drop);

    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0],
              (std::vector<std::string>{Root() + "/c c.wav", odd, "/music/a.mp3", "/music/d.mp3"}))
        << "a file of another host is not the local file of the same path";
    EXPECT_EQ(point, QPoint(12, 34));
    EXPECT_EQ(View.Items()->Count(), 0) << "the view adds nothing itself";
}

} // namespace
