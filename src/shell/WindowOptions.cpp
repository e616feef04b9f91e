// SPDX-License-Identifier: GPL-3.0-or-later
// The window's options: showing and hiding it from the tray, staying on top, which toolbars are
// shown, the progress bar fitted to the width, the About box, and the view and layout options of
// the View menus (browser panel, compact mode, colours, view style, sorting, text on buttons, hot
// tracking).
#include "app/MPlay.h"

#include "core/rows/PlaylistUndo.h"
#include "features/DesktopPresence.h"
#include "fileviews/FileListView.h"
#include "platform/app/GuardedConnect.h"
#include "platform/app/TDialogs.h"
#include "platform/widgets/Colours.h"
#include "platform/widgets/TImage.h"
#include "platform/widgets/TLCDLabel.h"
#include "platform/widgets/TTrackBar.h"
#include "platform/widgets/TTrayIcon.h"
#include "platform/widgets/Toolbar97.h"
#include "platform/widgets/ToolbarButton97.h"
#include "shell/AboutBox.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCoreApplication>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>

#include <utility>
#include <vector>

void TKestrova::Help1Click() {
    FServices.Dialogs->ShowModal(*AboutBox);
}

void TKestrova::Show1Click() {
    // The window hides only while a tray holds the icon that brings it back.
    const bool trayHoldsIcon = FPresence->TrayHoldsIcon();
    if (!FPresence->WindowHidden() && trayHoldsIcon)
        hide();
    else
        FPresence->ShowWindow();
}

void TKestrova::TrayIconClick() {
    Show1Click();
}

void TKestrova::TrayIconDblClick() {}

void TKestrova::TrayIconRightClick() {}

void TKestrova::AlwaysOnTop1Click() {
    // Where the desktop decides what stays on top, asking would only re-create the window.
    if (!FPresence->CanKeepOnTop())
        return;
    const bool on = !(windowFlags() & Qt::WindowStaysOnTopHint);
    AlwaysOnTop1->setChecked(on);
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    // Changing a window flag re-creates the native window hidden; put it back as it was.
    if (wasVisible)
        show();
}

void TKestrova::FunctionsToolbar1Click() {
    TBFunctions->SetVisible(!TBFunctions->Visible());
    FunctionsToolbar1->setChecked(TBFunctions->Visible());
}

void TKestrova::LoadSaveToolbar1Click() {
    TBSystem->SetVisible(!TBSystem->Visible());
    LoadSaveToolbar1->setChecked(TBSystem->Visible());
}

void TKestrova::OptionsToolbar1Click() {
    TBOPtions->SetVisible(!TBOPtions->Visible());
    OptionsToolbar1->setChecked(TBOPtions->Visible());
}

void TKestrova::FormResize() {
    if (TBTrackBar->Floating())
        return;
    // The display's and the bar's left edges do not depend on the bar's width: let the dock size
    // the toolbar and its layout place them, then read them.
    TBTrackBar->layout()->invalidate();
    TBTrackBar->DockedTo()->ArrangeToolbars();
    TBTrackBar->layout()->activate();
    const int lcdLeft = LCDLabel1->x();
    const int trackLeft = TrackBar->x();
    TrackBar->setFixedWidth(std::max(40, width() - trackLeft - lcdLeft));
    TBTrackBar->layout()->invalidate();
    TBTrackBar->DockedTo()->ArrangeToolbars();
}

void TKestrova::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    Guarded([this] { FormResize(); });
}

void TKestrova::ConnectWindowOptions() {
    On(Help1, &QAction::triggered, this, &TKestrova::Help1Click);
    On(AlwaysOnTop1, &QAction::triggered, this, &TKestrova::AlwaysOnTop1Click);
    On(FunctionsToolbar1, &QAction::triggered, this, &TKestrova::FunctionsToolbar1Click);
    On(LoadSaveToolbar1, &QAction::triggered, this, &TKestrova::LoadSaveToolbar1Click);
    On(OptionsToolbar1, &QAction::triggered, this, &TKestrova::OptionsToolbar1Click);
    // Whatever hides a toolbar (a window manager's close of a floating one too), its item's
    // check mark follows.
    const std::pair<TToolbar97*, QAction*> toolbarItems[] = {{TBFunctions, FunctionsToolbar1},
                                                             {TBSystem, LoadSaveToolbar1},
                                                             {TBOPtions, OptionsToolbar1}};
    for (const auto& [toolbar, item] : toolbarItems)
        connect(toolbar, &TToolbar97::OnVisibleChanged, item,
                [toolbar, item] { item->setChecked(toolbar->Visible()); });
    On(TrayIcon, &TTrayIcon::OnClick, this, &TKestrova::TrayIconClick);
    On(TrayIcon, &TTrayIcon::OnDblClick, this, &TKestrova::TrayIconDblClick);
    On(TrayIcon, &TTrayIcon::OnRightClick, this, &TKestrova::TrayIconRightClick);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { TrayPopUp->popup(mapToGlobal(at)); });
}

void TKestrova::ExplorerToggle1Click() {
    // Splitter2's bar belongs to the browser panel: the splitter keeps it hidden while the panel
    // is, and shows it again with the panel.
    QSplitterHandle* bar = Splitter2->handle(1);
    if (!Panel1->isHidden()) {
        Panel1->hide();
        bar->hide();
    } else {
        bar->show();
        Panel1->show();
    }
}

void TKestrova::ExplorerToggle2Click() {
    ExplorerToggle1Click();
}

void TKestrova::FolderToggle1Click() {
    if (Panel1->isHidden() && !TBFunctions->Visible() && !TBOPtions->Visible() &&
        !TBSystem->Visible()) {
        ExplorerToggle1Click();
        FunctionsToolbar1Click();
        LoadSaveToolbar1Click();
        OptionsToolbar1Click();
        return;
    }
    if (!Panel1->isHidden())
        ExplorerToggle1Click();
    if (TBFunctions->Visible())
        FunctionsToolbar1Click();
    if (TBOPtions->Visible())
        OptionsToolbar1Click();
    if (TBSystem->Visible())
        LoadSaveToolbar1Click();
}

void TKestrova::FolderTogClick() {
    FolderToggle1Click();
}

void TKestrova::ToggleColorScheme() {
    const QColor own = FromBgr(OwnColor);
    const bool toWindows = Dock971->Color() == own;
    const QColor face = QApplication::palette().color(QPalette::Button);
    const QColor first = toWindows ? face : QColor(Qt::black);
    TBTrackBar->SetColor(first);
    ColourSplitter(Splitter2, first);
    WindowsColors = toWindows;
    ToggleColorScheme1->setChecked(toWindows);
    ToggleColorScheme2->setChecked(toWindows);
    const QColor rest = toWindows ? face : own;
    for (TDock97* dock : {Dock971, Dock975, Dock973, Dock974})
        dock->SetColor(rest);
    Image1->setVisible(!toWindows);
    Image2->setVisible(!toWindows);
    for (TToolbar97* toolbar : {TBOPtions, TBFunctions, TBSystem})
        toolbar->SetColor(rest);
    ColourSplitter(Splitter1, rest);
    // Only a repaint: whether the bar can be used is the enablement rule's to say.
    TrackBar->update();
}

void TKestrova::ToggleColorScheme1Click() {
    ToggleColorScheme();
}

void TKestrova::ToggleColorScheme2Click() {
    ToggleColorScheme();
}

void TKestrova::Sort1Click() {
    if (FileList->SortType() != TSortType::stNone) {
        FileList->SetSortType(TSortType::stNone);
        Sort1->setChecked(false);
    } else {
        // Switched on through the history, so that the order it makes can be taken back.
        Undo().SwitchSortingOn(false);
    }
    ToggleSorting1->setChecked(Sort1->isChecked());
}

void TKestrova::ToggleSorting1Click() {
    Sort1Click();
}

void TKestrova::ListClick() {
    FileList->SetViewStyle(TViewStyle::vsList);
    List1->setChecked(true);
    List->setChecked(true);
    Detailed1->setChecked(false);
    Detailed2->setChecked(false);
}

void TKestrova::List1Click() {
    ListClick();
}

void TKestrova::Detailed1Click() {
    FileList->SetViewStyle(TViewStyle::vsReport);
    List1->setChecked(false);
    List->setChecked(false);
    Detailed1->setChecked(true);
    Detailed2->setChecked(true);
}

void TKestrova::Detailed2Click() {
    Detailed1Click();
}

void TKestrova::ImageButClick() {
    const bool text = !ImageBut->isChecked();
    ImageBut->setChecked(text);
    const int width = text ? 48 : 27;
    const int height = text ? 36 : 24;
    const TButtonDisplayMode mode =
        text ? TButtonDisplayMode::GlyphAndText : TButtonDisplayMode::GlyphOnly;
    for (TToolbarButton97* button : {Play, Pause, PrevS, NextS, ToolbarButton975, TBDelete,
                                     MoveBack, MoveFwd, Load, Save, Clear}) {
        button->SetButtonHeight(height);
        button->SetButtonWidth(width);
        button->SetDisplayMode(mode);
    }
    ImageBut2->setChecked(ImageBut->isChecked());
    for (TToolbar97* toolbar : {TBFunctions, TBOPtions, TBSystem})
        toolbar->Fit();
}

void TKestrova::ImageBut2Click() {
    ImageButClick();
}

void TKestrova::ToggleHotTrackClick() {
    FileList->SetHotTrack(!FileList->HotTrack());
    ToggleHotTrack->setChecked(FileList->HotTrack());
    HotTrack1->setChecked(FileList->HotTrack());
}

void TKestrova::HotTrack1Click() {
    ToggleHotTrackClick();
}

namespace {

struct TViewItem {
    QAction*& Item;
    const char* Caption;
    bool Checked;
};

// One View menu: its items in order, separators after the compact mode, after sorting and after
// the detailed style; List and Detailed are one radio group.
void FillViewMenu(QMenu* menu, const std::vector<TViewItem>& items) {
    auto* styles = new QActionGroup(menu);
    styles->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const TViewItem& entry = items[i];
        entry.Item = menu->addAction(QCoreApplication::translate("TKestrova", entry.Caption));
        if (i >= 2) {
            entry.Item->setCheckable(true);
            entry.Item->setChecked(entry.Checked);
        }
        if (i == 4 || i == 5)
            styles->addAction(entry.Item);
        if (i == 1 || i == 3 || i == 5)
            menu->addSeparator();
    }
}

// The handlers own the check marks: the mark a click gave an item is taken back before its
// handler runs, so the handler sees the state the user saw.
void OnViewItem(QAction* item, TKestrova* window, void (TKestrova::*handler)()) {
    QObject::connect(item, &QAction::triggered, window, [item, window, handler] {
        if (item->isCheckable())
            item->setChecked(!item->isChecked());
        Guarded([&] { (window->*handler)(); });
    });
}

} // namespace

void TKestrova::BuildViewMenus() {
    PopupMenu1 = new QMenu(this);
    FillViewMenu(PopupMenu1,
                 {{ExplorerToggle1, QT_TRANSLATE_NOOP("TKestrova", "Explorer Toggle"), false},
                  {FolderToggle1, QT_TRANSLATE_NOOP("TKestrova", "Folder Toggle"), false},
                  {ToggleColorScheme2, QT_TRANSLATE_NOOP("TKestrova", "Windows Colors"), false},
                  {Sort1, QT_TRANSLATE_NOOP("TKestrova", "Sorting"), false},
                  {List, QT_TRANSLATE_NOOP("TKestrova", "List"), true},
                  {Detailed1, QT_TRANSLATE_NOOP("TKestrova", "Detailed"), false},
                  {ImageBut, QT_TRANSLATE_NOOP("TKestrova", "Text on Buttons"), true},
                  {ToggleHotTrack, QT_TRANSLATE_NOOP("TKestrova", "HotTrack"), true}});
    Options1 = menuBar()->addMenu(tr("View"));
    FillViewMenu(Options1,
                 {{ExplorerToggle2, QT_TRANSLATE_NOOP("TKestrova", "Explorer Toggle"), false},
                  {FolderTog, QT_TRANSLATE_NOOP("TKestrova", "Folder Interface Toggle"), false},
                  {ToggleColorScheme1, QT_TRANSLATE_NOOP("TKestrova", "Windows Colors"), false},
                  {ToggleSorting1, QT_TRANSLATE_NOOP("TKestrova", "Sorting"), false},
                  {List1, QT_TRANSLATE_NOOP("TKestrova", "List"), true},
                  {Detailed2, QT_TRANSLATE_NOOP("TKestrova", "Detailed"), false},
                  {ImageBut2, QT_TRANSLATE_NOOP("TKestrova", "Text on Buttons"), true},
                  {HotTrack1, QT_TRANSLATE_NOOP("TKestrova", "HotTrack"), true}});
    ExplorerToggle2->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    FolderTog->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
}

void TKestrova::ConnectViewOptions() {
    const struct {
        QAction* Item;
        void (TKestrova::*Handler)();
    } items[] = {{ExplorerToggle1, &TKestrova::ExplorerToggle1Click},
                 {ExplorerToggle2, &TKestrova::ExplorerToggle2Click},
                 {FolderToggle1, &TKestrova::FolderToggle1Click},
                 {FolderTog, &TKestrova::FolderTogClick},
                 {ToggleColorScheme2, &TKestrova::ToggleColorScheme2Click},
                 {ToggleColorScheme1, &TKestrova::ToggleColorScheme1Click},
                 {Sort1, &TKestrova::Sort1Click},
                 {ToggleSorting1, &TKestrova::ToggleSorting1Click},
                 {List, &TKestrova::ListClick},
                 {List1, &TKestrova::List1Click},
                 {Detailed1, &TKestrova::Detailed1Click},
                 {Detailed2, &TKestrova::Detailed2Click},
                 {ImageBut, &TKestrova::ImageButClick},
                 {ImageBut2, &TKestrova::ImageBut2Click},
                 {ToggleHotTrack, &TKestrova::ToggleHotTrackClick},
                 {HotTrack1, &TKestrova::HotTrack1Click}};
    for (const auto& entry : items)
        OnViewItem(entry.Item, this, entry.Handler);
}
