// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TempTree.h"

#include "core/formats/OwnSettings.h"
#include "core/fs/ShellInfo.h"
#include "features/FollowPlaying.h"
#include "features/RowMenu.h"
#include "features/SequenceHabits.h"
#include "fileviews/FileListView.h"

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A playlist view of its own with rows "Entry 0" .. over own settings in a folder of its own;
// no window.
class HabitFeatures : public ::testing::Test {
protected:
    // Kept small and shown, so that the rows have a real layout and 400 of them cannot fit in view
    // at once.
    void SetUp() override {
        View.resize(300, 120);
        View.show();
    }
    // Row i gets a folder and a file of its own, as in "/music/folder 1/1.wav" for row 1, so that
    // a path taken from the wrong row is noticed.
    void AddRows(int count) {
        for (int i = 0; i < count; ++i) {
            TListItem* row = View.Items()->Add();
            row->SetCaption("Entry " + std::to_string(i));
            row->SetSubItems(
                {"/music/folder " + std::to_string(i) + "/" + std::to_string(i) + ".wav"});
        }
    }
    QAbstractItemView* Shown() { return View.CurrentView(); }
    // A row that is partly visible counts as in view, because the rectangles need only intersect.
    bool InView(int row) {
        return Shown()
            ->visualRect(View.Items()->index(row, 0))
            .intersects(Shown()->viewport()->rect());
    }
    // One notch of 120 units downwards, sent straight to the viewport. sendEvent returns after the
    // event was handled, so the scroll is noted at the current value of Now.
    void Wheel() {
        QWidget* viewport = Shown()->viewport();
        QWheelEvent turn(QPointF(10, 10), viewport->mapToGlobal(QPointF(10, 10)), QPoint(),
                         QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &turn);
    }

    // Declared before Settings, whose initializer takes its path; View likewise comes after the
    // Shell and Filter it is given.
    QTemporaryDir Config;
    TOwnSettings Settings{TConfigFolder(Config.path().toStdString())};
    TShellInfo Shell;
    TFileTypeFilter Filter;
    TFileView View{Shell, Filter};
    // The clock handed to TFollowPlaying. It moves only when a test adds to it, so the waiting
    // times are exact.
    std::int64_t Now = 100000;
};

} // namespace

TEST_F(HabitFeatures, FollowingWaitsWhileThePersonScrolledAMomentAgo) {
    AddRows(400);
    TFollowPlaying follow(View, Settings, [this] { return Now; });
    EXPECT_FALSE(follow.Item().isChecked()) << "off until chosen";
    follow.EntryStarted(View.Items()->Item(390));
    EXPECT_FALSE(InView(390)) << "off, the list stays";
    // Turned on after the entry had started, so the loop below starts its entries itself.
    follow.Item().trigger();
    EXPECT_TRUE(Settings.Value(OwnKeys::FollowPlaying)) << "kept";

    const struct {
        // Later is the time between the scroll and the start of the entry. The two cases at the
        // limit fix its edge: exactly HoldAfterScrollMs later the list follows, one millisecond
        // sooner it stays.
        const char* Name;
        std::function<void()> Scroll;
        std::int64_t Later;
        bool Follows;
    } cases[] = {
        {"nobody scrolled", [] {}, 0, true},
        {"a wheel turn a moment ago", [this] { Wheel(); }, 1000, false},
        {"a wheel turn long enough ago", [this] { Wheel(); }, TFollowPlaying::HoldAfterScrollMs,
         true},
        {"a scroll bar moved a moment ago",
         [this] {
             // Which bar has a range depends on how the view lays out its rows, so the horizontal
             // one is used if it can move and the vertical one otherwise.
             QScrollBar* bar = Shown()->horizontalScrollBar()->maximum() > 0
                                   ? Shown()->horizontalScrollBar()
                                   : Shown()->verticalScrollBar();
             bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
         },
         TFollowPlaying::HoldAfterScrollMs - 1, false},
    };
    for (const auto& c : cases) {
        View.ScrollIntoView(View.Items()->Item(0));
        // Lets a scroll from the case before run out, so that only this case's own scroll can hold
        // the list.
        Now += 60000;
        c.Scroll();
        // Brings the list back to row 0, so that row 390 is out of view whatever the scroll did.
        // This is a scroll by the program and must not count as the person's: the first case does
        // it too and is expected to follow with no time passed.
        View.ScrollIntoView(View.Items()->Item(0));
        Now += c.Later;
        follow.EntryStarted(View.Items()->Item(390));
        EXPECT_EQ(InView(390), c.Follows) << c.Name;
    }
}

TEST_F(HabitFeatures, TheRowMenuActsOnTheRowItWasOpenedFor) {
    AddRows(3);
    // The owner's actions, which the menu's items trigger. Their texts differ on purpose where the
    // menu says "Edit Caption" and the action "Edit", so the record shows which action ran.
    QAction play(QStringLiteral("Play")), edit(QStringLiteral("Edit")),
        remove(QStringLiteral("Delete"));
    std::vector<std::string> done;
    for (QAction* item : {&play, &edit, &remove})
        QObject::connect(item, &QAction::triggered, item,
                         [item, &done] { done.push_back(item->text().toStdString()); });
    std::vector<std::string> shownInManager;
    std::vector<std::string> opened;
    bool managerThere = true;
    // The first callback stands for a file manager: it takes the path, or calls otherwise when
    // none is there. The second opens a folder and is reached only through that fallback.
    TRowMenu menu(View, Settings,
                  {&play, &edit, &remove,
                   [&](const std::string& path, std::function<void()> otherwise) {
                       if (managerThere)
                           shownInManager.push_back(path);
                       else
                           otherwise();
                   },
                   [&](const std::string& folder) { opened.push_back(folder); }});
    menu.Item().trigger();
    // Looks an item up by its visible text at the time of the call, and gives null if there is
    // none.
    const auto item = [&menu](const char* text) -> QAction* {
        for (QAction* action : menu.Menu().actions())
            if (action->text() == QString::fromUtf8(text))
                return action;
        return nullptr;
    };
    ASSERT_TRUE(item("Jump to File"));
    EXPECT_FALSE(item("Jump to File")->isVisible()) << "hidden until someone gives it";

    QWidget* viewport = Shown()->viewport();
    // The centre of row 1, so the menu must find its row from the click's position; no row was
    // selected or focused for it.
    const QPoint at = Shown()->visualRect(View.Items()->index(1, 0)).center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QCoreApplication::sendEvent(viewport, &click);
    EXPECT_TRUE(menu.Menu().isVisible());
    EXPECT_EQ(menu.Row(), View.Items()->Item(1));
    // The menu is hidden, but the row it was opened for stays set, which the triggers below rely
    // on.
    menu.Menu().hide();

    for (const char* text : {"Play", "Edit Caption", "Delete"})
        item(text)->trigger();
    EXPECT_EQ(done, (std::vector<std::string>{"Play", "Edit", "Delete"}));
    item("Copy Path")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "/music/folder 1/1.wav");
    item("Show in Folder")->trigger();
    // Checked through both lists below: the second "Show in Folder" adds nothing to shownInManager
    // and opens the file's folder, the path without "/1.wav".
    managerThere = false;
    item("Show in Folder")->trigger();
    EXPECT_EQ(shownInManager, std::vector<std::string>{"/music/folder 1/1.wav"});
    EXPECT_EQ(opened, std::vector<std::string>{"/music/folder 1"}) << "no file manager";

    QAction jump(QStringLiteral("Jump"));
    menu.SetJumpToFile(&jump);
    EXPECT_TRUE(item("Jump to File")->isVisible());
    int jumps = 0;
    QObject::connect(&jump, &QAction::triggered, &jump, [&jumps] { ++jumps; });
    // The menu's item is not the jump action itself; triggering it has to reach the action given
    // by SetJumpToFile.
    item("Jump to File")->trigger();
    EXPECT_EQ(jumps, 1);

    // The menu must drop its row when the row is deleted, or Row() would point to an item that is
    // gone.
    View.Items()->Delete(1);
    EXPECT_EQ(menu.Row(), nullptr) << "a row that went is let go";
    item("Copy Path")->trigger();
    // managerThere is still false, so with a row this would open a second folder; the size staying
    // at 1 shows that nothing ran.
    item("Show in Folder")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "/music/folder 1/1.wav");
    EXPECT_EQ(opened.size(), 1u);
}

TEST(StopAfterEntry, IsOneShotAndEveryNewEntryDisarmsIt) {
    QMenu menu;
    QAction* last = menu.addAction(QStringLiteral("Last"));
    TStopAfterEntry stop(menu, last);
    EXPECT_EQ(menu.actions().front(), &stop.Item()) << "put before the item it was given";
    // Counts the notices over all the cases together, not for each one.
    int changes = 0;
    QObject::connect(&stop, &TStopAfterEntry::OnArmedChange, &stop, [&changes] { ++changes; });
    const struct {
        const char* Steps; // a: arm by the item, o: an entry opened, e: an end ('E' expected stop)
        const char* Name;
    } cases[] = {
        {"aE", "armed, the end stops"},
        {"aEe", "one-shot: the next end goes on"},
        {"aoe", "a new entry disarms it"},
        {"aae", "the item again disarms it"},
        {"e", "never armed"},
    };
    // All cases share one TStopAfterEntry, so each must leave it disarmed, or the next would start
    // armed and its first 'a' would disarm it.
    for (const auto& c : cases) {
        for (const char* step = c.Steps; *step; ++step) {
            switch (*step) {
            case 'a':
                stop.Item().trigger();
                break;
            case 'o':
                stop.EntryOpened();
                break;
            default:
                // TakeEnd tells whether this end should stop and uses up the arming: in "aEe" the
                // first call gives true and the second false.
                EXPECT_EQ(stop.TakeEnd(), *step == 'E') << c.Name;
            }
        }
        EXPECT_FALSE(stop.Armed()) << c.Name;
    }
    // The four cases that arm give one arming and one disarming each, by an end, an open or the
    // item: 4 x 2 = 8. Case "e" changes nothing and adds none, and neither does the second end in
    // "aEe".
    EXPECT_EQ(changes, 8) << "each arming and disarming is told";
}
