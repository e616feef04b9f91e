// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/Tdirtree.h"

#include "core/fs/FindFile.h"
#include "support/TempTree.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A tree made while HOME names a folder of the test's own.
class DirTree : public ::testing::Test {
protected:
    // HOME is changed before any tree exists, because a tree opens the home folder when it is
    // made.
    void SetUp() override {
        Root = Disk.Root();
        Home = Disk.Folder("home/me");
        Disk.Folder("home/me/.config");
        Disk.Folder("home/me/Music/albums");
        Disk.Folder("home/me/" + Odd);
        OldHome = qgetenv("HOME");
        qputenv("HOME", QByteArray::fromStdString(Home));
    }
    // The tree goes while HOME still names the test's folder; only then is the old value put back.
    void TearDown() override {
        Tree.reset();
        qputenv("HOME", OldHome);
    }
    Tdirtree& MakeTree() {
        Tree = std::make_unique<Tdirtree>();
        return *Tree;
    }
    // Waits with the event loop running, since finished reads are handed over on this thread. A
    // plain sleep would leave them pending. It gives false after five seconds.
    bool AllRead() {
        return QTest::qWaitFor([&] { return Tree->ReadsPending() == 0; }, 5000);
    }
    // The children's folder paths, one per line.
    std::string Children(const TTreeNode* node) {
        std::string names;
        for (int i = 0; i < node->childCount(); ++i)
            names += Tree->NodePath(node->child(i)) + "\n";
        return names;
    }
    // Not a pure lookup: it moves the selection and opens the levels above. A path that is no
    // folder leaves the selection alone, so the result is then the earlier node rather than null.
    TTreeNode* Node(const std::string& path) {
        Tree->SetDirectory(path);
        return Tree->Selected();
    }

    TTempTree Disk;
    std::string Root;
    std::string Home;
    const std::string Odd = "caf\xe9"; // Latin-1, not valid UTF-8
    QByteArray OldHome;
    // Declared last, so it is destroyed before the folders on disk are.
    std::unique_ptr<Tdirtree> Tree;
};

TEST_F(DirTree, StartsAtTheRootWithTheHomeFolderOpenAndNothingSelected) {
    Tdirtree& tree = MakeTree();
    EXPECT_EQ(tree.topLevelItemCount(), 1);
    EXPECT_EQ(tree.NodePath(tree.RootNode()), "/");
    EXPECT_TRUE(tree.RootNode()->isExpanded());
    EXPECT_EQ(tree.Directory(), "?");
    ASSERT_TRUE(AllRead());
    tree.SetDirectory(Home);
    TTreeNode* home = tree.Selected();
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(home->isExpanded());
    // Plain byte order would put Music (M is 0x4D) before caf (c is 0x63). The expected list has
    // them the other way round, so the order does not go by upper and lower case.
    EXPECT_EQ(Children(home), Home + "/.config/\n" + Home + "/" + Odd + "/\n" + Home + "/Music/\n")
        << "hidden folders too, in folder order, names as bytes";
    // The three bytes are the UTF-8 form of U+FFFD. Only the shown text is altered; NodePath above
    // still gives the original byte, so the folder can be opened.
    EXPECT_EQ(home->child(1)->text(0), QString::fromUtf8("caf\xef\xbf\xbd"))
        << "a name that is no UTF-8 shows with a replacement mark";
}

TEST_F(DirTree, FoldersAreReadOnlyWhenOpenedAndOffTheWindowsThread) {
    Tdirtree& tree = MakeTree();
    ASSERT_TRUE(AllRead());
    // Selecting a folder opens the levels above it but not the folder itself, so it is still
    // unread here.
    TTreeNode* music = Node(Home + "/Music");
    ASSERT_NE(music, nullptr);
    EXPECT_FALSE(music->isExpanded());
    EXPECT_EQ(music->childCount(), 0) << "not read before it is opened";
    music->setExpanded(true);
    // Checked before the event loop runs again, so the result of the read cannot have been taken
    // in yet.
    EXPECT_EQ(tree.ReadsPending(), 1) << "the read runs while the window goes on";
    ASSERT_TRUE(AllRead());
    EXPECT_EQ(Children(music), Home + "/Music/albums/\n");
}

TEST_F(DirTree, WritingAFolderSelectsAndRevealsIt) {
    Tdirtree& tree = MakeTree();
    QSignalSpy changes(&tree, &Tdirtree::OnChange);
    const std::string deep = Home + "/Music/albums";
    tree.SetDirectory(deep);
    EXPECT_EQ(tree.Directory(), deep + "/") << "at once, before its parents are read";
    EXPECT_EQ(changes.count(), 1);
    // Kept to compare by address: the read of a parent has to adopt the node already made for this
    // path, not replace it with a new one.
    TTreeNode* selected = tree.Selected();
    ASSERT_TRUE(AllRead());
    EXPECT_EQ(tree.Selected(), selected) << "reading the parents keeps the node";
    EXPECT_TRUE(selected->parent()->isExpanded());
    EXPECT_EQ(Children(selected->parent()), deep + "/\n");
    EXPECT_EQ(changes.count(), 1);

    tree.SetDirectory(Home + "/./Music/");
    EXPECT_EQ(tree.Directory(), Home + "/Music/");
    tree.SetDirectory("/");
    EXPECT_EQ(tree.Directory(), "/");
    // One change for albums, one for Music and one for the root. The "/./" and the trailing slash
    // are tidied away without a change of their own.
    EXPECT_EQ(changes.count(), 3);
}

TEST_F(DirTree, WhatIsNoFolderLeavesTheTreeAsItIs) {
    Tdirtree& tree = MakeTree();
    Disk.Folder("file-parent");
    Disk.File("plain");
    tree.SetDirectory(Home);
    // Created after the first selection, so the count starts at zero.
    QSignalSpy changes(&tree, &Tdirtree::OnChange);
    // The last path is built with an explicit length to keep its zero byte; a plain literal would
    // end at "/a". The one with ".." does lead back to the home folder, yet it is refused, while
    // "/./" is accepted elsewhere.
    for (const std::string& written :
         {std::string("?"), std::string(""), Root + "/missing", Root + "/plain",
          std::string("relative/path"), Home + "/../me", Root + std::string("/a\0b", 4)}) {
        tree.SetDirectory(written);
        EXPECT_EQ(tree.Directory(), Home + "/") << written;
    }
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(DirTree, NoSelectionIsAQuestionMarkAndAChange) {
    Tdirtree& tree = MakeTree();
    tree.SetDirectory(Home);
    QSignalSpy changes(&tree, &Tdirtree::OnChange);
    tree.SetSelected(tree.Selected()->parent());
    EXPECT_EQ(tree.Directory(), Root + "/home/");
    tree.SetSelected(nullptr);
    EXPECT_EQ(tree.Directory(), "?");
    EXPECT_EQ(tree.Selected(), nullptr);
    // One change for moving to the parent and one for clearing the selection.
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(DirTree, AFolderThatCannotBeReadHasNoChildren) {
    Tdirtree& tree = MakeTree();
    const std::string gone = Home + "/Music/albums";
    TTreeNode* albums = Node(gone);
    ASSERT_NE(albums, nullptr);
    tree.SetSelected(nullptr);
    ASSERT_TRUE(AllRead());
    // Removed only after the reads are done, so the node exists and it is the read of the folder
    // itself that fails. fs::remove takes an empty folder only, which this one is.
    fs::remove(gone);
    albums->setExpanded(true);
    ASSERT_TRUE(AllRead());
    EXPECT_EQ(albums->childCount(), 0);
    // With this policy a node without children shows no expand mark, so the failed folder no
    // longer offers to open.
    EXPECT_EQ(albums->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

TEST_F(DirTree, OpeningAgainShowsNewFoldersAndDropsGoneOnes) {
    Tdirtree& tree = MakeTree();
    TTreeNode* music = Node(Home + "/Music");
    tree.SetSelected(nullptr);
    music->setExpanded(true);
    ASSERT_TRUE(AllRead());
    Disk.Folder("home/me/Music/new");
    fs::remove(Home + "/Music/albums");
    // Expanding a node that is already open does nothing in Qt, so it has to be closed first for a
    // new read to start.
    music->setExpanded(false);
    music->setExpanded(true);
    ASSERT_TRUE(AllRead());
    EXPECT_EQ(Children(music), Home + "/Music/new/\n");
}

// The threads of this process, as the kernel counts them.
int ThreadCount() {
    // The line looks like "Threads:", a tab and the number. Skipping the 8 characters of the label
    // leaves the tab, which stoi ignores. The result is -1 where the file or the line is not
    // found, and the caller asserts against that.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Threads:", 0) == 0)
            return std::stoi(line.substr(8));
    return -1;
}

TEST_F(DirTree, AReadThatEndsAfterTheTreeWentIsDropped) {
    // Taken before the tree starts its readers, as the level the process has to fall back to.
    const int threads = ThreadCount();
    ASSERT_GT(threads, 0);
    Tdirtree& tree = MakeTree();
    Node(Home + "/Music")->setExpanded(true);
    EXPECT_GT(tree.ReadsPending(), 0);
    // No event loop has run since the reads began, so the tree is destroyed with results still
    // outstanding.
    Tree.reset();
    // The readers end on their own and hand their results to nobody: once they are gone and
    // what they posted has run, nothing of the tree is touched any more.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ThreadCount() <= threads; }, 10000))
        << ThreadCount() << " threads, " << threads << " before the tree";
    // Delivers what the readers posted last; a result still aimed at the destroyed tree would be
    // handled here.
    QCoreApplication::processEvents();
}

// Holds the reading of one folder until released, whatever thread reads it.
class THeldFolder {
public:
    explicit THeldFolder(std::string path) : FPath(std::move(path)) {}
    // Called on reader threads. Only the held path waits; the others are listed at once, and the
    // listing itself runs without the lock.
    std::optional<std::vector<std::string>> List(const std::string& path) {
        if (path == FPath) {
            std::unique_lock lock(FMutex);
            // The flag is tested before sleeping, so a Release that came first is not missed and a
            // spurious wake-up does not let the read through. The limit of ten seconds keeps a
            // failing test from hanging.
            FReleasedChanged.wait_for(lock, std::chrono::seconds(10), [this] { return FReleased; });
        }
        return ListSubFolders(path);
    }
    void Release() {
        {
            // Set under the mutex, so it cannot slip in between a reader's test of the flag and
            // its sleep. The lock ends before the notify, so a woken reader can take it straight
            // away.
            const std::lock_guard lock(FMutex);
            FReleased = true;
        }
        FReleasedChanged.notify_all();
    }

private:
    const std::string FPath;
    std::mutex FMutex;
    std::condition_variable FReleasedChanged;
    // Never goes back to false, so each case needs a held folder of its own.
    bool FReleased = false;
};

// A folder written to the tree while the level above it is still being read (as at a start that
// restores it) stays the selected node and stays in sight once that level arrives with many
// folders before it, whichever comes first: the level, the showing of the tree, the writing.
TEST_F(DirTree, AWrittenFolderStaysSelectedAndInSightHoweverTheLevelsAboveItArrive) {
    // The names A10 to A49 sort before Music, so the level's arrival pushes the selected row far
    // down.
    for (int i = 0; i < 40; ++i)
        Disk.Folder("home/me/A" + std::to_string(10 + i));
    const std::string music = Home + "/Music/";
    enum TStep { Write, Show, Release };
    const struct {
        const char* name;
        std::vector<TStep> steps;
    } cases[] = {
        {"written, then the level, shown", {Show, Write, Release}},
        {"written before it is shown", {Write, Show, Release}},
        {"the level before the writing", {Show, Release, Write}},
        {"the level before it is shown", {Write, Release, Show}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto held = std::make_shared<THeldFolder>(Home + "/");
        // The lambda shares ownership of the held folder, because a reader thread may still be
        // inside List after the tree is gone.
        Tree = std::make_unique<Tdirtree>(
            nullptr, [held](const std::string& path) { return held->List(path); });
        Tdirtree& tree = *Tree;
        // Far too low for forty rows, so the selected one is in sight only if the tree scrolled to
        // it.
        tree.resize(183, 130);
        for (const TStep step : c.steps) {
            if (step == Write) {
                tree.SetDirectory(music);
            } else if (step == Show) {
                tree.show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
            } else {
                held->Release();
                ASSERT_TRUE(AllRead());
            }
        }
        // Writing or showing after the release can start further reads, so the wait is repeated
        // once the steps are done.
        ASSERT_TRUE(AllRead());
        QCoreApplication::processEvents();
        ASSERT_EQ(tree.Directory(), music);
        EXPECT_EQ(tree.currentItem(), tree.Selected());
        // The full level has 43 folders: the 40 made here, .config, the odd name and Music. Before
        // it arrives the parent holds little more than the written one.
        ASSERT_GT(tree.Selected()->parent()->childCount(), 40) << "the level arrived";
        const QRect shown = tree.visualItemRect(tree.Selected());
        // The whole row has to fit in the view, not just an edge of it.
        EXPECT_TRUE(shown.top() >= 0 && shown.bottom() < tree.viewport()->height())
            << shown.y() << " in a view " << tree.viewport()->height() << " high";
        EXPECT_EQ(tree.itemAt({4, shown.center().y()}), tree.Selected());
        Tree.reset();
    }
}

TEST_F(DirTree, AClickIsReported) {
    Tdirtree& tree = MakeTree();
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    QSignalSpy clicks(&tree, &Tdirtree::OnClick);
    // Opening the home folder may have scrolled the root out of view, and the click needs it
    // visible.
    tree.scrollToTop();
    const QRect root = tree.visualItemRect(tree.RootNode());
    // Sent to the viewport, which is the widget that receives an item view's mouse events. The
    // row's rectangle starts after the indent, so eight pixels in hits the item and not its expand
    // mark.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier,
                      {root.left() + 8, root.center().y()});
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(tree.Directory(), "/") << "the click selected the root";
}

} // namespace
