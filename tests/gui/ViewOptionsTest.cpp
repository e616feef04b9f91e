// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/PlaylistFixture.h"

#include "platform/widgets/Colours.h"
#include "platform/widgets/TImage.h"
#include "platform/widgets/TTrackBar.h"
#include "platform/widgets/TWinRoller.h"
#include "platform/widgets/Toolbar97.h"
#include "platform/widgets/ToolbarButton97.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QTest>
#include <QTreeView>

namespace {

using ViewOptions = PlaylistFixture;

// Copies the captions in playlist order, so that one comparison checks the entries, their number
// and their order.
std::vector<std::string> Captions(const TListItems& items) {
    std::vector<std::string> captions;
    for (int i = 0; i < items.Count(); ++i)
        captions.push_back(items.Item(i)->Caption());
    return captions;
}

// What a menu shows, item by item: its caption, "-" for a separator, "[x]"/"[ ]" for a check
// mark and "(o)"/"( )" for a radio mark, and its shortcut.
std::vector<std::string> Shown(const QMenu& menu) {
    std::vector<std::string> shown;
    for (const QAction* item : menu.actions()) {
        // A separator is reduced to its dash, and the rest of the loop is skipped so that no mark
        // or text is added to it.
        if (item->isSeparator()) {
            shown.push_back("-");
            continue;
        }
        std::string text;
        if (item->isCheckable()) {
            // Qt keeps one item checked only within an exclusive group, so that is what makes a
            // radio mark. A checkable item without such a group gets the square brackets.
            const bool radio = item->actionGroup() && item->actionGroup()->isExclusive();
            text = radio ? (item->isChecked() ? "(o) " : "( ) ")
                         : (item->isChecked() ? "[x] " : "[ ] ");
        }
        text += item->text().toStdString();
        // toString() gives the portable form by default, so the expected text is "Ctrl+E" whatever
        // the platform or language.
        if (!item->shortcut().isEmpty())
            text += " " + item->shortcut().toString().toStdString();
        shown.push_back(text);
    }
    return shown;
}

// The colour a widget shows where nothing is drawn on it but its background.
QColor Painted(QWidget* widget, QPoint at) {
    // grab() paints the widget and its children into a pixmap, so this reads what really appears
    // and not what a colour getter reports.
    return widget->grab().toImage().pixelColor(at);
}

// Handle 1 is the bar between the first and second widget; QSplitter keeps handle 0 hidden. The
// point lies one pixel in from the corner.
QColor SplitterBarColour(QSplitter* splitter) {
    return Painted(splitter->handle(1), {1, 1});
}

// Both menus are compared whole, so an added, moved or renamed item fails here. They differ on
// purpose: only the menu bar's copy carries shortcuts, the tag columns and the time display.
TEST_F(ViewOptions, BothViewMenusHoldTheItemsInOrderAndTheViewButtonDropsOneDown) {
    TKestrova& window = *Window;
    EXPECT_EQ(Shown(*window.PopupMenu1),
              (std::vector<std::string>{
                  "Explorer Toggle", "Folder Toggle", "-", "[ ] Windows Colors", "[ ] Sorting", "-",
                  "(o) List", "( ) Detailed", "-", "[x] Text on Buttons", "[x] HotTrack"}));
    EXPECT_EQ(Shown(*window.Options1),
              (std::vector<std::string>{"Explorer Toggle Ctrl+E", "Folder Interface Toggle Ctrl+F",
                                        "-", "[ ] Windows Colors", "[ ] Sorting", "-", "(o) List",
                                        "( ) Detailed", "-", "[x] Text on Buttons", "[x] HotTrack",
                                        "-", "Tag Columns", "[ ] Time Display"}));
    EXPECT_EQ(window.Options1->title(), "View");
    std::vector<std::string> bar;
    for (const QAction* top : window.menuBar()->actions())
        bar.push_back(top->text().toStdString());
    EXPECT_EQ(bar, (std::vector<std::string>{"PlayList", "Edit", "Sequence", "View", "Toolbar",
                                             "About"}));
    EXPECT_TRUE(window.ToolbarButton975->isEnabled());
    EXPECT_EQ(window.ToolbarButton975->DropdownMenu(), window.PopupMenu1);

    // A press opens the drop-down at once (no separate arrow to hit), and its items do their
    // work. The menu is not run here: a nested loop returns at once once an earlier test has
    // ended the application.
    EXPECT_EQ(window.ToolbarButton975->popupMode(), QToolButton::InstantPopup);
    // popup() returns at once, so the open menu can be examined and used from here. The offset of
    // 36 is the height of a button with text, which puts the menu just below it.
    window.PopupMenu1->popup(window.ToolbarButton975->mapToGlobal(QPoint(0, 36)));
    ASSERT_TRUE(window.PopupMenu1->isVisible());
    window.Detailed1->trigger();
    window.PopupMenu1->close();
    EXPECT_EQ(window.FileList->ViewStyle(), TViewStyle::vsReport);
}

// Each of the two items is used twice, so the second one also starts from the full window. The
// marks in the toolbar menu have to follow although their own items were not used.
TEST_F(ViewOptions, CompactModeFromTheFullWindowHidesAllFourAndShowsThemAgain) {
    TKestrova& window = *Window;
    for (QAction* item : {window.FolderToggle1, window.FolderTog}) {
        item->trigger();
        EXPECT_TRUE(window.Panel1->isHidden());
        for (TToolbar97* toolbar : {window.TBFunctions, window.TBOPtions, window.TBSystem})
            EXPECT_FALSE(toolbar->Visible()) << toolbar->Caption().toStdString();
        for (QAction* mark :
             {window.FunctionsToolbar1, window.LoadSaveToolbar1, window.OptionsToolbar1})
            EXPECT_FALSE(mark->isChecked()) << mark->text().toStdString();
        // What is needed for playing stays: the list, the lower panel and the track bar are not
        // part of the compact mode.
        EXPECT_TRUE(window.FileList->isVisible());
        EXPECT_TRUE(window.Panel3->isVisible());
        EXPECT_TRUE(window.TBTrackBar->Visible());

        item->trigger();
        EXPECT_FALSE(window.Panel1->isHidden());
        // The handle is a widget of its own beside the panel, so showing the panel is not enough
        // if the handle stays hidden.
        EXPECT_FALSE(window.Splitter2->handle(1)->isHidden());
        for (TToolbar97* toolbar : {window.TBFunctions, window.TBOPtions, window.TBSystem})
            EXPECT_TRUE(toolbar->Visible()) << toolbar->Caption().toStdString();
    }
}

// The compact mode sets all the toolbars to one state and does not flip each of them. A flip would
// show the functions toolbar here while hiding the other two. Leaving the mode shows all three, so
// a toolbar hidden by hand beforehand comes back as well.
TEST_F(ViewOptions, CompactModeWithOnlyTheFunctionsToolbarHiddenHidesTheOtherThree) {
    TKestrova& window = *Window;
    window.FunctionsToolbar1->trigger();
    window.FolderToggle1->trigger();
    EXPECT_TRUE(window.Panel1->isHidden());
    EXPECT_FALSE(window.TBFunctions->Visible()) << "not shown again by the compact mode";
    EXPECT_FALSE(window.TBOPtions->Visible());
    EXPECT_FALSE(window.TBSystem->Visible());

    window.FolderToggle1->trigger();
    EXPECT_FALSE(window.Panel1->isHidden());
    for (TToolbar97* toolbar : {window.TBFunctions, window.TBOPtions, window.TBSystem})
        EXPECT_TRUE(toolbar->Visible()) << toolbar->Caption().toStdString();
    for (QAction* mark :
         {window.FunctionsToolbar1, window.LoadSaveToolbar1, window.OptionsToolbar1})
        EXPECT_TRUE(mark->isChecked()) << mark->text().toStdString();
}

// Goes through four ways of changing a toolbar's visibility: a window close, its menu item, and
// Qt's own hide() and show(). The mark has to follow the toolbar itself, because most of these
// never touch the item.
TEST_F(ViewOptions, AFloatingToolbarHasNoCloseBoxAndWhateverHidesAToolbarUnticksItsItem) {
    TKestrova& window = *Window;
    const std::pair<TToolbar97*, QAction*> toolbars[] = {
        {window.TBFunctions, window.FunctionsToolbar1},
        {window.TBSystem, window.LoadSaveToolbar1},
        {window.TBOPtions, window.OptionsToolbar1}};
    for (const auto& [toolbar, item] : toolbars) {
        SCOPED_TRACE(toolbar->Caption().toStdString());
        toolbar->Float(QPoint(60, 70));
        ASSERT_TRUE(toolbar->isVisible());
        EXPECT_EQ(toolbar->windowType(), Qt::Tool);
        // With this hint Qt adds no title bar buttons by default, so leaving out the close hint
        // really leaves out the button.
        EXPECT_TRUE(toolbar->windowFlags() & Qt::CustomizeWindowHint) << "buttons are chosen";
        EXPECT_FALSE(toolbar->windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_TRUE(item->isChecked()) << "floating keeps it shown";

        // What a window manager's close does to the floating toolbar.
        EXPECT_TRUE(toolbar->close());
        EXPECT_FALSE(toolbar->Visible());
        EXPECT_FALSE(item->isChecked());
        // The item can bring the toolbar back only because closing hides it and does not delete
        // it.
        item->trigger();
        EXPECT_TRUE(toolbar->Visible());
        EXPECT_TRUE(item->isChecked());

        // All three go to the same dock here, even the one that starts in another; only the mark
        // matters for this check.
        toolbar->DockTo(window.Dock971, 0);
        EXPECT_TRUE(item->isChecked()) << "docking keeps it shown";
        toolbar->hide();
        EXPECT_FALSE(item->isChecked());
        toolbar->show();
        EXPECT_TRUE(item->isChecked());
    }
}

TEST_F(ViewOptions, TheExplorerToggleAndItsShortcutHideAndShowTheBrowserPanel) {
    TKestrova& window = *Window;
    // Shortcuts work only in the active window, and activation may come later than the call, hence
    // the wait before any key is sent.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const int panelHeight = window.Panel1->height();
    QTest::keyClick(&window, Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(window.Panel1->isHidden());
    EXPECT_TRUE(window.Splitter2->handle(1)->isHidden());
    // The shortcut hid the panel and the menu item shows it again, so both must act on the same
    // state. The height is compared to make sure the splitter gives the panel its old room back.
    window.ExplorerToggle1->trigger();
    EXPECT_FALSE(window.Panel1->isHidden());
    EXPECT_EQ(window.Panel1->height(), panelHeight);
    QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(window.Panel1->isHidden()) << "Ctrl+F: the compact mode";
    // A hidden toolbar tells the compact mode from the explorer toggle, which hides the panel too.
    EXPECT_FALSE(window.TBSystem->Visible());
}

TEST_F(ViewOptions, TextOnButtonsOffGivesSmallGlyphButtonsAndOnGivesTextBack) {
    TKestrova& window = *Window;
    // The buttons that change with the setting. The mode buttons are left out, and the last check
    // makes sure that one of them keeps its size.
    const std::vector<TToolbarButton97*> buttons{
        window.Play,     window.Pause,    window.PrevS,   window.NextS, window.ToolbarButton975,
        window.TBDelete, window.MoveBack, window.MoveFwd, window.Load,  window.Save,
        window.Clear};
    const int functionsWidth = window.TBFunctions->width();
    // The two items are used crosswise: one switches the text off and the other on, then the other
    // way round. Each is thus tried in both directions, and the last field is the mark that both
    // must show after the step.
    const struct {
        QAction* item;
        QSize size;
        TButtonDisplayMode mode;
        bool checked;
    } steps[] = {{window.ImageBut, {27, 24}, TButtonDisplayMode::GlyphOnly, false},
                 {window.ImageBut2, {48, 36}, TButtonDisplayMode::GlyphAndText, true},
                 {window.ImageBut2, {27, 24}, TButtonDisplayMode::GlyphOnly, false},
                 {window.ImageBut, {48, 36}, TButtonDisplayMode::GlyphAndText, true}};
    for (const auto& step : steps) {
        step.item->trigger();
        for (TToolbarButton97* button : buttons) {
            EXPECT_EQ(button->size(), step.size) << button->Caption().toStdString();
            EXPECT_EQ(button->DisplayMode(), step.mode) << button->Caption().toStdString();
        }
        EXPECT_EQ(window.ImageBut->isChecked(), step.checked);
        EXPECT_EQ(window.ImageBut2->isChecked(), step.checked);
        // The toolbars fit their buttons.
        EXPECT_EQ(window.TBFunctions->width() < functionsWidth, !step.checked);
        // The toolbar is two pixels higher than its buttons: 26 for the small ones and 38 for
        // those with text.
        EXPECT_EQ(window.TBFunctions->height(), step.size.height() + 2);
    }
    EXPECT_EQ(window.Shuffle->size(), QSize(70, 21)) << "the mode buttons stay as they are";
}

TEST_F(ViewOptions, TheColourSwitchUsedTwiceReturnsToTheOwnColoursAndLeavesTheTrackBarAlone) {
    TKestrova& window = *Window;
    // The constant holds its colour in blue-green-red order, so it has to be converted before it
    // can be compared with a QColor.
    const QColor own = FromBgr(TKestrova::OwnColor);
    // Read from the running application, so the test does not depend on one style's grey.
    const QColor face = QApplication::palette().color(QPalette::Button);
    // Checks the whole window against one scheme. Docks, toolbars and the first splitter use the
    // own colour, but the track bar's toolbar and the second splitter are black in that scheme.
    // The images belong to the own scheme and are hidden in the other.
    const auto expectScheme = [&](bool windows, const char* when) {
        const QColor rest = windows ? face : own;
        EXPECT_EQ(window.WindowsColors, windows) << when;
        EXPECT_EQ(window.ToggleColorScheme1->isChecked(), windows) << when;
        EXPECT_EQ(window.ToggleColorScheme2->isChecked(), windows) << when;
        EXPECT_EQ(window.TBTrackBar->Color(), windows ? face : QColor(Qt::black)) << when;
        // The getter above tells which colour was set; this pixel near the right edge tells
        // whether it is painted.
        EXPECT_EQ(Painted(window.TBTrackBar, {window.TBTrackBar->width() - 2, 1}),
                  windows ? face : QColor(Qt::black))
            << when;
        EXPECT_EQ(Painted(window.TBSystem, {window.TBSystem->width() - 2, 1}), rest) << when;
        EXPECT_EQ(SplitterBarColour(window.Splitter2), windows ? face : QColor(Qt::black)) << when;
        for (TDock97* dock : {window.Dock971, window.Dock975, window.Dock973, window.Dock974})
            EXPECT_EQ(dock->Color(), rest) << when;
        for (TToolbar97* toolbar : {window.TBOPtions, window.TBFunctions, window.TBSystem})
            EXPECT_EQ(toolbar->Color(), rest) << when;
        EXPECT_EQ(SplitterBarColour(window.Splitter1), rest) << when;
        EXPECT_EQ(window.Image1->isHidden(), windows) << when;
        EXPECT_EQ(window.Image2->isHidden(), windows) << when;
    };
    expectScheme(false, "at start");
    ASSERT_EQ(Items().Count(), 0);
    window.ToggleColorScheme1->trigger();
    expectScheme(true, "once");
    // With no entries the track bar is disabled, and recolouring must not enable it as a side
    // effect in either direction.
    EXPECT_FALSE(window.TrackBar->isEnabled()) << "once";
    window.ToggleColorScheme2->trigger();
    expectScheme(false, "twice");
    EXPECT_FALSE(window.TrackBar->isEnabled()) << "twice";

    AddEntries(1);
    ASSERT_TRUE(window.TrackBar->isEnabled());
    window.ToggleColorScheme();
    EXPECT_TRUE(window.TrackBar->isEnabled()) << "with entries it stays usable";
}

TEST_F(ViewOptions, EitherHotTrackItemFlipsTheSettingAndBothMarks) {
    TKestrova& window = *Window;
    ASSERT_TRUE(window.FileList->HotTrack());
    // Follows the expected setting through the four steps: off, on, off, on. The order of the
    // items makes each of them switch it once off and once on.
    bool on = true;
    for (QAction* item :
         {window.ToggleHotTrack, window.HotTrack1, window.HotTrack1, window.ToggleHotTrack}) {
        item->trigger();
        on = !on;
        EXPECT_EQ(window.FileList->HotTrack(), on) << item->text().toStdString();
        EXPECT_EQ(window.ToggleHotTrack->isChecked(), on);
        EXPECT_EQ(window.HotTrack1->isChecked(), on);
    }
}

TEST_F(ViewOptions, SortingOrdersCaptionsByLettersBeforeCaseAndOffKeepsTheOrder) {
    TKestrova& window = *Window;
    AddEntry("C", "/music/c.wav");
    AddEntry("a", "/music/a.wav");
    AddEntry("B", "/music/b.wav");
    window.Sort1->trigger();
    // Comparing plain character codes would put both capitals before "a"; this order shows that
    // the letter counts before its case.
    EXPECT_EQ(Captions(Items()), (std::vector<std::string>{"a", "B", "C"}));
    EXPECT_EQ(window.FileList->SortType(), TSortType::stText);
    EXPECT_TRUE(window.Sort1->isChecked());
    EXPECT_TRUE(window.ToggleSorting1->isChecked());

    // Sorted, new entries and renamed ones take their place at once.
    AddEntry("A", "/music/a2.wav");
    // Entry 0 is still the first "a", because the new "A" was placed after it. Renamed to "D" it
    // moves to the end, and its path below proves that it is the same entry.
    Items().Item(0)->SetCaption("D");
    EXPECT_EQ(Captions(Items()), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(Items().Item(3)->SubItem(0), "/music/a.wav");

    window.ToggleSorting1->trigger();
    EXPECT_EQ(window.FileList->SortType(), TSortType::stNone);
    EXPECT_FALSE(window.Sort1->isChecked());
    EXPECT_FALSE(window.ToggleSorting1->isChecked());
    // "0" would come first in a sorted list; it stays last, where it was added, while the others
    // keep their sorted order.
    AddEntry("0", "/music/0.wav");
    EXPECT_EQ(Captions(Items()), (std::vector<std::string>{"A", "B", "C", "D", "0"}));
}

TEST_F(ViewOptions, MovesAndDragsInASortedPlaylistKeepTheCaptionOrder) {
    TKestrova& window = *Window;
    AddEntries(4); // A B C D
    window.Sort1Click();
    // The pointer is kept to follow this one entry: a move must shift the entry itself and not
    // swap captions between entries.
    TListItem* b = Items().Item(1);
    Focus(b);
    // B would change places with C, but the caption order wins, so the list stays as it was and
    // the focus stays on B.
    window.MoveFwdClick();
    EXPECT_EQ(Captions(Items()), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(Items().Focused(), b);
    window.MoveBackClick();
    EXPECT_EQ(Captions(Items()), (std::vector<std::string>{"A", "B", "C", "D"}));
    // Among equal captions a move still moves.
    Items().Item(2)->SetCaption("B");
    // The captions are now A B B D, so only the path can tell the two equal entries apart.
    const std::string secondPath = Items().Item(2)->SubItem(0);
    ASSERT_EQ(Items().Item(1), b);
    // The focused B goes from place 1 to 2 and the other takes place 1. Either order is sorted, so
    // nothing forces the move back.
    window.MoveFwdClick();
    EXPECT_EQ(Items().Item(2), b);
    EXPECT_EQ(Items().Item(1)->SubItem(0), secondPath);
}

TEST_F(ViewOptions, DetailedThenListMovesTheRadioMarksInBothMenus) {
    TKestrova& window = *Window;
    window.Detailed2->trigger();
    EXPECT_EQ(window.FileList->ViewStyle(), TViewStyle::vsReport);
    EXPECT_TRUE(window.Detailed1->isChecked());
    EXPECT_TRUE(window.Detailed2->isChecked());
    EXPECT_FALSE(window.List->isChecked());
    EXPECT_FALSE(window.List1->isChecked());
    // The cast gives null for any other kind of view, so it also proves that the tree view is the
    // one in use.
    auto* report = qobject_cast<QTreeView*>(window.FileList->CurrentView());
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->header()->sectionSize(0), 200);
    EXPECT_EQ(report->header()->sectionSize(1), 500);
    EXPECT_EQ(window.FileList->Items()->headerData(0, Qt::Horizontal, Qt::DisplayRole), "Files");
    EXPECT_EQ(window.FileList->Items()->headerData(1, Qt::Horizontal, Qt::DisplayRole), "Paths");
    // A click on a heading must not look like a way to sort, since sorting has its own menu items.
    EXPECT_FALSE(report->header()->sectionsClickable());

    window.List->trigger();
    EXPECT_EQ(window.FileList->ViewStyle(), TViewStyle::vsList);
    EXPECT_TRUE(window.List->isChecked());
    EXPECT_TRUE(window.List1->isChecked());
    EXPECT_FALSE(window.Detailed1->isChecked());
    EXPECT_FALSE(window.Detailed2->isChecked());

    window.List1->trigger(); // the checked item again changes nothing
    EXPECT_TRUE(window.List->isChecked());
    EXPECT_TRUE(window.List1->isChecked());
}

TEST_F(ViewOptions, ARightClickWhereNoControlHasAMenuOpensTheTrayMenu) {
    TKestrova& window = *Window;
    QWidget* panel = window.Panel3;
    // The event carries the position twice, relative to the panel and on the screen. It is sent to
    // the panel, and Qt offers a context menu event that a widget ignores to its parent.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(300, 10),
                            panel->mapToGlobal(QPoint(300, 10)));
    QApplication::sendEvent(panel, &click);
    EXPECT_TRUE(window.TrayPopUp->isVisible());
    // Closed by hand so that no open popup is left to catch the input of a later test.
    window.TrayPopUp->close();
}

TEST_F(ViewOptions, TheRollerIsAPropertyAndKeepsTheHeightToComeBackTo) {
    TKestrova& window = *Window;
    ASSERT_EQ(window.height(), 415);
    // setProperty() returns true only for a property declared in the class; for an unknown name it
    // would add a dynamic one and return false.
    EXPECT_TRUE(window.WinRoller->setProperty("Roller", true));
    EXPECT_TRUE(window.WinRoller->Roller());
    // Only an upper bound, because what remains of the window depends on the font and style.
    EXPECT_LT(window.height(), 100);
    EXPECT_EQ(window.WinRoller->NormalHeight(), 415);
    // The window is already small here. Saving its height on every call would replace 415 with the
    // rolled-up height, and the window could not come back to its size.
    window.WinRoller->SetRoller(true);
    EXPECT_EQ(window.WinRoller->NormalHeight(), 415) << "rolling up twice loses nothing";
    window.WinRoller->setProperty("Roller", false);
    EXPECT_EQ(window.height(), 415);
    EXPECT_EQ(window.WinRoller->NormalHeight(), 415);
}

} // namespace
