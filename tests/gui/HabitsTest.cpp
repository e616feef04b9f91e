// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/PlaylistFixture.h"

#include "core/formats/OwnSettings.h"
#include "features/AddDialogs.h"
#include "features/FirstRunNotes.h"
#include "features/FollowPlaying.h"
#include "features/PlayKeys.h"
#include "features/Preferences.h"
#include "features/RowMenu.h"
#include "features/SequenceHabits.h"
#include "platform/widgets/TTrayIcon.h"
#include "platform/widgets/ToolbarButton97.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

namespace {

// The habits of other players, each on and off in the window as a person meets them.
class Habits : public PlaylistFixture {
public:
    // What the cases' gestures use.
    using PlaylistFixture::AddEntries;
    using PlaylistFixture::AddEntry;
    using PlaylistFixture::Focus;
    using PlaylistFixture::Items;
    using PlaylistFixture::Playing;
    using PlaylistFixture::Window;

protected:
    // The base fixture goes first because it makes the Window that is sized here. The size is
    // fixed so that the number of visible rows does not hang on a default, and the table test
    // below gives the same size to each window it makes.
    void SetUp() override {
        PlaylistFixture::SetUp();
        Window->resize(440, 415);
        Window->show();
    }
    // Menus are closed while the window still exists, before the base fixture takes its own state
    // down.
    void TearDown() override {
        HideMenus();
        PlaylistFixture::TearDown();
    }
    // An open popup menu is a top-level widget, so it is found among the application's and not
    // through the window. A menu left visible would take the input meant for the next gesture.
    static void HideMenus() {
        for (QWidget* shown : QApplication::topLevelWidgets())
            if (qobject_cast<QMenu*>(shown))
                shown->hide();
    }

public:
    QAbstractItemView* Shown() { return Window->FileList->CurrentView(); }
    // The rectangle is in viewport coordinates, the same that RightClick takes and that the
    // viewport's own rect uses, so the three can be combined without mapping.
    QRect RectOf(const TListItem* row) {
        return Shown()->visualRect(Items().index(row->Index(), 0));
    }
    // A right click at a point of the shown view's viewport, as the platform delivers it.
    void RightClick(const QPoint& at) {
        QWidget* viewport = Shown()->viewport();
        // The event carries the point twice, local to the viewport and global. It is sent and not
        // posted, so it has been handled when RightClick returns and OpenMenu can be asked at
        // once.
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QCoreApplication::sendEvent(viewport, &click);
    }
    // Which menu a right click opened.
    std::string OpenMenu() {
        if (Window->RowMenu->Menu().isVisible())
            return "row menu";
        if (Window->TrayPopUp->isVisible())
            return "tray menu";
        return "none";
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // The key goes to the shown view itself, so what is tested includes whether the list or
        // the habit gets it.
        QTest::keyClick(Shown(), key, modifiers);
    }
    // Starts the row as a double click on it would.
    void Start(TListItem* row) {
        // The focus has to be set first, because the click on Play names no row.
        Focus(row);
        Window->Play->click();
    }
    TListItem* Row(int index) { return Items().Item(index); }
};

// Each case runs twice, each time in a new window. Switch therefore takes the window and looks its
// action up again, as a stored reference would dangle once the window is replaced.
struct THabitCase {
    const char* Name;
    // The habit's switch in the window.
    std::function<QAction&(TKestrova&)> Switch;
    // What the person does; returns what they see.
    std::function<std::string(Habits&)> Gesture;
    // Off and On are compared whole with the string Gesture returns, separators and trailing
    // spaces included.
    std::string Off;
    std::string On;
};

} // namespace

// Each habit's switch as Preferences turns it on; off, the window is the one it always was.
TEST_F(Habits, EachHabitDoesItsWorkOnlyWhenChosen) {
    // The return type is spelled out because a lambda would otherwise deduce a plain QAction and
    // try to copy it, which Qt does not allow.
    const auto playKeys = [](TKestrova& w) -> QAction& { return w.PlayKeys->Item(); };
    const auto rowMenu = [](TKestrova& w) -> QAction& { return w.RowMenu->Item(); };
    const std::vector<THabitCase> cases{
        {"Space pauses what plays, and plays the paused entry, not the focused row", playKeys,
         [](Habits& t) {
             t.AddEntries(3);
             t.Start(t.Row(0));
             t.Key(Qt::Key_Space);
             // Playing() is empty while paused. Without the habit A plays through both keys,
             // giving "A|A"; with it the first Space pauses, giving "|", and the second resumes A
             // although row 2 is focused, giving "|A".
             std::string seen = t.Playing() + "|";
             t.Focus(t.Row(2));
             t.Key(Qt::Key_Space);
             return seen + t.Playing();
         },
         "A|A", "|A"},
        {"Enter plays the focused row", playKeys,
         [](Habits& t) {
             t.AddEntries(3);
             t.Start(t.Row(0));
             t.Focus(t.Row(2));
             t.Key(Qt::Key_Return);
             return t.Playing();
         },
         "A", "C"},
        {"Space without the habit selects the focused row, with it plays the row instead", playKeys,
         [](Habits& t) {
             t.AddEntries(3);
             t.Focus(t.Row(1));
             t.Key(Qt::Key_Space);
             // The number of selected rows is followed by the caption that plays: "1" is one row
             // selected and silence, "0B" is nothing selected and B playing.
             return std::to_string(t.Items().SelCount()) + t.Playing();
         },
         "1", "0B"},
        {"Ctrl+Space stays the list's own key", playKeys,
         [](Habits& t) {
             t.AddEntries(3);
             t.Focus(t.Row(1));
             // Both expectations are "1": with the modifier the row is selected and nothing plays,
             // whether the habit is on or not.
             t.Key(Qt::Key_Space, Qt::ControlModifier);
             return std::to_string(t.Items().SelCount()) + t.Playing();
         },
         "1", "1"},
        {"a right click on a row", rowMenu,
         [](Habits& t) {
             t.AddEntries(3);
             t.RightClick(t.RectOf(t.Row(1)).center());
             return t.OpenMenu();
         },
         "tray menu", "row menu"},
        {"a right click beside the rows", rowMenu,
         [](Habits& t) {
             t.AddEntries(1);
             // With a single entry the lower right corner is empty; the 5 pixels keep the point
             // clear of the viewport's edge.
             t.RightClick(t.Shown()->viewport()->rect().bottomRight() - QPoint(5, 5));
             return t.OpenMenu();
         },
         "tray menu", "tray menu"},
        {"the playing entry comes into view",
         [](TKestrova& w) -> QAction& { return w.FollowPlaying->Item(); },
         [](Habits& t) {
             // 400 rows are far more than the window can show, so row 390 cannot be visible while
             // row 0 is.
             for (int i = 0; i < 400; ++i)
                 t.AddEntry("Entry " + std::to_string(i), "/music/" + std::to_string(i) + ".wav",
                            3000);
             // Starting from row 0 makes the outcome independent of where adding the entries left
             // the scroll position.
             t.Window->FileList->ScrollIntoView(t.Row(0));
             t.Start(t.Row(390));
             // A row that is only partly visible counts as shown.
             const bool seen = t.RectOf(t.Row(390)).intersects(t.Shown()->viewport()->rect());
             return std::string(seen ? "shown" : "out of view");
         },
         "out of view", "shown"},
        {"Previous while shuffled",
         [](TKestrova& w) -> QAction& { return w.ShuffleHistory->Item(); },
         [](Habits& t) {
             t.AddEntries(6);
             t.Window->ShuffleClick();
             std::vector<std::string> played;
             for (int i = 0; i < 3; ++i) {
                 t.Window->NextSClick();
                 played.push_back(t.Playing());
             }
             std::string seen;
             for (int back = 1; back <= 2; ++back) {
                 t.Window->PrevSClick();
                 // After three times Next the current entry is played[2]. The first Previous is
                 // compared with played[1], the second with played[0]; a different entry counts as
                 // drawn.
                 seen += t.Playing() == played[2 - back] ? "back " : "drawn ";
             }
             return seen;
         },
         "drawn drawn ", "back back "},
    };
    for (const THabitCase& c : cases) {
        for (const bool on : {false, true}) {
            // The old window is destroyed before the next is made, so two never exist side by
            // side.
            Window.reset();
            CreateWindow();
            // The window's timer is stopped so that its ticks cannot act in the middle of a
            // gesture.
            Window->Timer->stop();
            Window->resize(440, 415);
            Window->show();
            if (on)
                c.Switch(*Window).trigger();
            // From the second case on, the off run follows an on run, so this also shows that the
            // earlier choice has not carried over into the new window.
            ASSERT_EQ(c.Switch(*Window).isChecked(), on) << c.Name;
            EXPECT_EQ(c.Gesture(*this), on ? c.On : c.Off) << c.Name << (on ? " (on)" : " (off)");
            HideMenus();
        }
    }
}

TEST_F(Habits, StopAfterThisEntryLetsTheEntryEndAndStartsNothingOnce) {
    AddEntries(3);
    QAction& stop = Window->StopAfterEntry->Item();
    Start(Row(1));
    EXPECT_FALSE(Media.NextHint().empty()) << "gapless: the next entry is queued";
    stop.trigger();
    EXPECT_TRUE(stop.isChecked()) << "checked while armed";
    // Pending events are run before the hint is read again, so work put off by the trigger has
    // been done.
    QCoreApplication::processEvents();
    EXPECT_EQ(Media.NextHint(), "") << "armed, nothing is queued after the entry";
    // The count is taken while B plays; an entry opened after its end would raise it.
    const std::size_t opened = Media.Opened.size();
    PlayToEnd();
    EXPECT_EQ(Playing(), "");
    EXPECT_EQ(Media.Opened.size(), opened) << "nothing else was opened";
    EXPECT_FALSE(stop.isChecked()) << "one-shot";
    // The title still names B, although Playing() is already empty.
    EXPECT_EQ(Window->windowTitle(), "Kestrova v1.1 [B]");

    // The same entry is played again without arming, which shows that the first stop used the
    // switch up.
    Start(Row(1));
    PlayToEnd();
    EXPECT_NE(Playing(), "") << "disarmed, an entry follows again";

    stop.trigger();
    Window->NextSClick();
    EXPECT_FALSE(stop.isChecked()) << "a new entry disarms it";
    PlayToEnd();
    EXPECT_NE(Playing(), "");
}

TEST_F(Habits, PausedEntryKeepsItsMarkAsAPauseGlyphAndItsTexts) {
    AddEntries(2);
    Start(Row(1));
    // Title and tooltip are taken while B plays, as the pause must leave both unchanged.
    const QString title = Window->windowTitle();
    const QString tip = Window->TrayIcon->ToolTip();
    EXPECT_FALSE(Window->FileList->PlayingPaused());
    Window->Pause->click();
    Deliver();
    EXPECT_EQ(Window->FileList->PlayingItem(), Row(1));
    EXPECT_TRUE(Window->FileList->PlayingPaused());
    EXPECT_EQ(Window->windowTitle(), title);
    EXPECT_EQ(Window->TrayIcon->ToolTip(), tip);
    Window->Play->click();
    EXPECT_FALSE(Window->FileList->PlayingPaused()) << "playing again";
    EXPECT_EQ(Playing(), "B");
}

TEST_F(Habits, AddFilesAndAddFolderAddAsTheBrowsersButtonsDo) {
    const std::string first = Playable("in/one.wav");
    const std::string second = Playable("in/two.wav");
    Playable("tree/a.wav");
    Playable("tree/sub/b.wav");
    QAction& addFiles = Window->AddDialogs->AddFilesItem();
    QAction& addFolder = Window->AddDialogs->AddFolderItem();

    addFiles.trigger(); // cancelled
    EXPECT_EQ(Items().Count(), 0);
    // The dialog double answers from this queue; with no answer waiting it acts as cancelled, as
    // in the trigger above.
    Dialogs.FileLists.push_back({first, second});
    addFiles.trigger();
    ASSERT_EQ(Items().Count(), 2);
    EXPECT_EQ(Playing(), "one.wav") << "the first file added starts";
    EXPECT_EQ(Items().Focused(), Row(0));
    EXPECT_EQ(Window->CurrentIndex, 0);

    Dialogs.Folders.push_back(Disk.Path("tree"));
    addFolder.trigger();
    EXPECT_EQ(Items().Count(), 4) << "the folder with its subfolder";
    EXPECT_EQ(Playing(), "") << "as the browser's folder button, what played stops";
    // This must stop the test on failure, since back() on an empty vector is undefined. The count
    // is one because the folder dialog has been asked for once so far.
    ASSERT_EQ(Dialogs.FolderDialogs.size(), 1u);
    EXPECT_EQ(Dialogs.FolderDialogs.back().second, Disk.Path("in"))
        << "the dialog opens where the last choice was made";
    addFolder.trigger(); // cancelled
    EXPECT_EQ(Items().Count(), 4);
}

TEST_F(Habits, FirstRunNotesShowOnlyWhenChosen) {
    for (const bool on : {false, true}) {
        TOwnSettings settings{TConfigFolder(ConfigPath())};
        settings.SetValue(OwnKeys::FirstRunNotes, on);
        // The setting has to be on disk before CreateWindow, as the new window gets its choice
        // from there.
        settings.Save();
        Window.reset();
        CreateWindow();
        Window->show();
        QCoreApplication::processEvents();
        bool noted = false;
        // The search takes in labels at any depth below the list, and a note is recognised by its
        // mention of Preferences.
        for (const QLabel* note : Window->FileList->findChildren<QLabel*>())
            noted = noted || note->text().contains(QStringLiteral("Preferences"));
        EXPECT_EQ(noted, on);
        EXPECT_EQ(Window->FirstRunNotes->Item().isChecked(), on);
    }
}
