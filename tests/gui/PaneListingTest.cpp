// SPDX-License-Identifier: GPL-3.0-or-later
// The window while its file pane lists a folder that does not answer (a hung network mount): it
// answers input throughout, fills the pane once the folder answers, and ends when told to.
#include "support/FolderLatch.h"
#include "support/PlaylistFixture.h"

#include "fileviews/FileList.h"
#include "platform/widgets/Tdirtree.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace {

// Runs a handler for every event of one type the watched object receives.
class TEventWatch : public QObject {
public:
    TEventWatch(QEvent::Type type, std::function<void()> onEvent)
        : FType(type), FOnEvent(std::move(onEvent)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == FType)
            FOnEvent();
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type FType;
    std::function<void()> FOnEvent;
};

class PaneListing : public PlaylistFixture {
protected:
    void SetUp() override {
        PlaylistFixture::SetUp();
        Playable("hung/a.mp3");
        Playable("hung/b.mp3");
        Hung = Disk.Path("hung/");
        HangPane();
    }
    // The pane's reading of the hung folder waits for the latch; Entered runs on the reading
    // thread once it does.
    void HangPane() {
        Window->ExpList->SetFolderReader(
            [latch = Latch, hung = Hung,
             entered = &Entered](const std::string& dir, bool withParent, const TEntrySink& sink) {
                if (dir == hung) {
                    latch->Enter();
                    if (*entered)
                        (*entered)();
                    latch->WaitReleased();
                }
                TFileList::ReadFolder(dir, withParent, sink);
                if (dir == hung)
                    latch->Finish();
            });
    }
    void TearDown() override {
        Latch->Release();
        PlaylistFixture::TearDown();
    }
    std::string PaneCaptions() {
        std::string captions;
        for (int i = 0; i < Window->ExpList->Items()->Count(); ++i)
            captions += Window->ExpList->Items()->Item(i)->Caption() + " ";
        return captions;
    }

    std::shared_ptr<TFolderLatch> Latch = std::make_shared<TFolderLatch>();
    std::string Hung;
    std::function<void()> Entered;
};

// A key pressed while the folder holds the pane's reading reaches the window at once, the
// window's events run throughout the wait, and the pane fills once the folder answers.
// (The gaps are measured because answering is the behaviour asked for; the bound is generous.)
TEST_F(PaneListing, TheWindowAnswersAKeyWhileThePanesFolderBlocksAndThePaneFillsAfter) {
    QWidget* playlist = Window->FileList->CurrentView();
    QElapsedTimer clock;
    clock.start();
    std::atomic<qint64> keyPostedAt = -1;
    Entered = [&] {
        keyPostedAt = clock.elapsed();
        QCoreApplication::postEvent(playlist,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
    };
    qint64 keyAnsweredAt = -1;
    bool blockedAtKey = false;
    // An event-loop probe: the longest time between two of its ticks while the folder blocks.
    qint64 lastTick = -1;
    qint64 longestGap = 0;
    QTimer probe;
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        if (lastTick >= 0)
            longestGap = std::max(longestGap, now - lastTick);
        lastTick = now;
        if (keyAnsweredAt >= 0 && now - keyAnsweredAt > 300) {
            probe.stop();
            Latch->Release();
        }
    });
    TEventWatch watch(QEvent::KeyPress, [&] {
        if (keyAnsweredAt >= 0)
            return;
        keyAnsweredAt = clock.elapsed();
        blockedAtKey = !Latch->Finished();
        lastTick = keyAnsweredAt;
        probe.start();
    });
    playlist->installEventFilter(&watch);

    Window->dirtree1->SetDirectory(Hung);

    ASSERT_GE(keyPostedAt, 0) << "the folder was read";
    ASSERT_GE(keyAnsweredAt, 0) << "the key came";
    EXPECT_TRUE(blockedAtKey) << "the key came while the folder held the reading";
    EXPECT_LT(keyAnsweredAt - keyPostedAt, 100) << "ms from the key to the window's answer";
    EXPECT_LT(longestGap, 100) << "ms the window's events waited at most while it blocked";
    EXPECT_TRUE(Latch->Finished());
    EXPECT_EQ(PaneCaptions(), "a.mp3 b.mp3 ") << "the pane fills once the folder answers";
    EXPECT_EQ(Window->ExpList->Directory(), Hung);
}

// Exit (Ctrl+X) or the close box while the pane waits on a folder that never answers ends the
// program's loop: the loop returns though the folder still holds its reading.
TEST_F(PaneListing, ExitWhileThePaneWaitsOnAFolderThatNeverAnswersEndsTheLoop) {
    ASSERT_EQ(Window->Exit2->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));
    const struct {
        const char* name;
        std::function<void(TKestrova&)> exit;
    } ways[] = {
        {"Exit", [](TKestrova& w) { w.Exit2->trigger(); }},
        {"the close box", [](TKestrova& w) { w.close(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        if (!Window) {
            QDir(QString::fromStdString(ConfigPath())).removeRecursively();
            CreateWindow();
            HangPane();
        }
        Entered = [window = Window.get(), &way] {
            QMetaObject::invokeMethod(
                window, [window, &way] { way.exit(*window); }, Qt::QueuedConnection);
        };
        bool stillHeld = false;
        QTimer::singleShot(0, Window.get(), [this, &stillHeld] {
            Window->ExpList->SetDirectory(Hung);
            stillHeld = !Latch->Finished();
        });
        // Should the loop not end, the folder answers after a while and ends the wait, so the
        // test fails instead of hanging.
        bool rescued = false;
        QTimer rescue;
        rescue.setSingleShot(true);
        QObject::connect(&rescue, &QTimer::timeout, [&] {
            rescued = true;
            Latch->Release();
        });
        rescue.start(5000);
        QCoreApplication::exec();
        EXPECT_FALSE(rescued) << "the loop ended only once the folder answered";
        EXPECT_TRUE(stillHeld) << "the listing returned while the folder held it";
        EXPECT_TRUE(Window->Closed);
        Latch->Release();
        Window.reset();
        Latch = std::make_shared<TFolderLatch>();
    }
}

} // namespace
