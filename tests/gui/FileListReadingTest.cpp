// SPDX-License-Identifier: GPL-3.0-or-later
// The file list reads its folders on a thread of their own: a folder that does not answer leaves
// the window answering, and a listing taken over never shows what its folder gave late.
#include "core/fs/ShellInfo.h"
#include "core/rules/FileTypeFilter.h"
#include "fileviews/FileList.h"
#include "support/FolderLatch.h"
#include "support/TempTree.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using TTexts = std::vector<std::string>;

namespace {

// Runs a handler for every key pressed on the widget it watches.
class TKeyWatch : public QObject {
public:
    explicit TKeyWatch(std::function<void()> onKey) : FOnKey(std::move(onKey)) {}

protected:
    // The count goes up before the handler runs, because the handler may itself start a listing
    // and return late. The base class answers false, so the key still reaches its widget.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            ++Keys;
            FOnKey();
        }
        return QObject::eventFilter(watched, event);
    }

public:
    int Keys = 0;

private:
    std::function<void()> FOnKey;
};

class FileListReading : public ::testing::Test {
protected:
    void SetUp() override {
        Disk.File("slow/a.mp3", "x");
        Disk.File("slow/b.mp3", "x");
        Disk.File("fast/f.mp3", "x");
        // The reader runs on another thread, so the latch and the slow path are captured by value,
        // not reached through the fixture; the shared pointer keeps the latch alive for a reader
        // that ends late.
        List.SetFolderReader([latch = Latch, slow = Slow()](const std::string& dir, bool withParent,
                                                            const TEntrySink& sink) {
            // Whole texts are compared, so Slow() must end in a slash as the folder handed to the
            // reader does. On a mismatch the latch would never be entered.
            if (dir == slow) {
                latch->Enter();
                latch->WaitReleased();
            }
            TFileList::ReadFolder(dir, withParent, sink);
            // Marked only after ReadFolder has returned, so once the latch is finished the slow
            // folder makes no more calls to the sink.
            if (dir == slow)
                latch->Finish();
        });
        List.OnFileAdd = [this](TFileList*, TListItem*, const std::string&,
                                const TFindData& entry) { Reported.push_back(entry.Name); };
        Other.installEventFilter(&Watch);
    }
    std::string Slow() const { return Disk.Root() + "/slow/"; }
    std::string Fast() const { return Disk.Root() + "/fast/"; }
    TTexts Captions() const {
        TTexts captions;
        for (int i = 0; i < List.Items()->Count(); ++i)
            captions.push_back(List.Items()->Item(i)->Caption());
        return captions;
    }
    // A key for another widget of the window, as the user would press one while the pane lists.
    void PressKeyLater() {
        // The event queue takes ownership, hence the bare new. The key waits there until events
        // are processed, which in these tests first happens inside SetDirectory.
        QCoreApplication::postEvent(&Other, new QKeyEvent(QEvent::KeyPress, Qt::Key_A,
                                                          Qt::NoModifier, QStringLiteral("a")));
    }

    TTempTree Disk;
    TShellInfo Shell;
    TFileTypeFilter Filter;
    TFileList List{Shell, Filter};
    std::shared_ptr<TFolderLatch> Latch = std::make_shared<TFolderLatch>();
    std::function<void()> OnKey;
    // OnKey is looked up at each key, not copied here, so a test can set it after the fixture is
    // built. It must be set before a key arrives: calling an empty std::function throws.
    TKeyWatch Watch{[this] { OnKey(); }};
    QWidget Other;
    TTexts Reported;
};

} // namespace

TEST_F(FileListReading, AKeyIsHandledWhileAFolderHoldsItsReadingAndTheRowsFollowItsRelease) {
    bool blockedAtKey = false;
    int rowsAtKey = -1;
    OnKey = [&] {
        // WaitEntered comes first: only once the reader is inside the folder does an unfinished
        // latch show that the key was handled during the reading.
        blockedAtKey = Latch->WaitEntered() && !Latch->Finished();
        rowsAtKey = List.Items()->Count();
        Latch->Release();
    };
    PressKeyLater();
    List.SetDirectory(Slow());
    EXPECT_EQ(Watch.Keys, 1);
    EXPECT_TRUE(blockedAtKey) << "the key waited for the folder's reading";
    EXPECT_EQ(rowsAtKey, 0);
    EXPECT_EQ(Captions(), (TTexts{"a.mp3", "b.mp3"}));
    EXPECT_EQ(Reported, (TTexts{"a.mp3", "b.mp3"}));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(List.Items()->Updating());
}

TEST_F(FileListReading, AFolderChosenWhileAnotherHoldsItsReadingWinsAndTheLateEntriesNeverShow) {
    TTexts captionsAfterSecond;
    OnKey = [&] {
        ASSERT_TRUE(Latch->WaitEntered());
        // This listing runs nested in the slow folder's and has its rows before the release, so it
        // cannot have waited for the held reader.
        List.SetDirectory(Fast());
        captionsAfterSecond = Captions();
        Latch->Release();
    };
    PressKeyLater();
    List.SetDirectory(Slow());
    EXPECT_EQ(captionsAfterSecond, (TTexts{"f.mp3"}));
    QTRY_VERIFY(Latch->Finished());
    // Whatever the reader queued for the window is delivered here. Without this pass a late row
    // could be missed because it was still waiting.
    QCoreApplication::processEvents();
    EXPECT_EQ(List.Directory(), Fast());
    EXPECT_EQ(Captions(), (TTexts{"f.mp3"}));
    EXPECT_EQ(Reported, (TTexts{"f.mp3"})) << "the first folder's entries are dropped";
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(List.Items()->Updating());
}

// What ends the program stops a listing whose folder never answers: the listing returns while
// the folder still holds its reading, and what the folder gives later never shows.
TEST_F(FileListReading, AStoppedListingReturnsAtOnceAndItsFolderIsDroppedWhenItAnswers) {
    OnKey = [&] {
        ASSERT_TRUE(Latch->WaitEntered());
        List.StopListing();
    };
    PressKeyLater();
    List.SetDirectory(Slow());
    EXPECT_FALSE(Latch->Finished()) << "the listing returned while its folder held it";
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(List.Items()->Updating());
    Latch->Release();
    QTRY_VERIFY(Latch->Finished());
    QCoreApplication::processEvents();
    EXPECT_EQ(Captions(), TTexts{});
    EXPECT_EQ(Reported, TTexts{}) << "the late entries are dropped";
    List.SetDirectory(Fast());
    EXPECT_EQ(Captions(), (TTexts{"f.mp3"})) << "the next listing lists as ever";
}

TEST_F(FileListReading, AFolderOfManyBatchesGivesEveryEntryOnceInOrder) {
    constexpr int Count = 5000;
    TTexts expected;
    for (int i = 0; i < Count; ++i) {
        // Counting from 10000 keeps five digits throughout, t10000 to t14999, so text order is
        // number order; plain numbers would put t10 before t9.
        const std::string name = "t" + std::to_string(10000 + i) + ".mp3";
        Disk.File("many/" + name, "");
        expected.push_back(name);
    }
    List.SetDirectory(Disk.Root() + "/many");
    EXPECT_EQ(Captions(), expected);
    EXPECT_EQ(Reported, expected);
}
