// SPDX-License-Identifier: GPL-3.0-or-later
// Builds the main window's components as the form lays them out, top to bottom.
#include "app/MPlay.h"

#include "core/media/TMediaPlayer.h"
#include "features/GaplessHint.h"
#include "features/ListeningOptions.h"
#include "features/OpenCoalescer.h"
#include "features/PlaylistTags.h"
#include "features/SequenceHabits.h"
#include "features/TimeDisplay.h"
#include "fileviews/FileList.h"
#include "fileviews/FileListView.h"
#include "platform/widgets/Colours.h"
#include "platform/widgets/Glyphs.h"
#include "platform/widgets/TAMAdvLed.h"
#include "platform/widgets/TImage.h"
#include "platform/widgets/TLCDLabel.h"
#include "platform/widgets/TToggleButton97.h"
#include "platform/widgets/TTrackBar.h"
#include "platform/widgets/TTrayIcon.h"
#include "platform/widgets/TVolumeControl.h"
#include "platform/widgets/TWinRoller.h"
#include "platform/widgets/Tdirtree.h"
#include "platform/widgets/Toolbar97.h"
#include "platform/widgets/ToolbarButton97.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRegularExpressionValidator>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include <vector>

namespace {

// Gives the form's toolbar buttons one common size and passes no parent, so the caller has to
// place each one; BuildToolbars does so with AddItem. The hint may be empty, as it is for the View
// button.
TToolbarButton97* TextButton(const QString& caption, const QString& hint, const QIcon& glyph) {
    auto* button = new TToolbarButton97(caption, glyph);
    button->SetHint(hint);
    button->SetButtonWidth(48);
    button->SetButtonHeight(36);
    return button;
}

// Whether a menu item checks, and whether it starts checked.
enum class TMark { None, Check, Checked };

// One item of a menu: the window's field that holds it, its caption, its shortcut (none when
// empty) and its check mark; an item without a field is a separator.
struct TMenuEntry {
    // Names the window's field rather than an action, because a table is written before its
    // actions exist; FillMenu stores the new action through it. The null default is what turns a
    // bare {} row into a separator.
    QAction* TKestrova::*Field = nullptr;
    // Holds the untranslated source text. QT_TRANSLATE_NOOP only marks it for the translators, and
    // the lookup happens when FillMenu makes the item.
    const char* Caption = "";
    QKeySequence Shortcut = {};
    TMark Mark = TMark::None;
};

// Adds the items in table order, so moving a row in a table moves it in the menu. The menu makes
// each action and becomes its parent; BuildHabits relies on that when it finds the PlayList menu
// through the parent of Save1.
void FillMenu(TKestrova& window, QMenu* menu, const std::vector<TMenuEntry>& entries) {
    for (const TMenuEntry& entry : entries) {
        // Has to come before the field is used: writing through a null member pointer is undefined
        // behaviour.
        if (!entry.Field) {
            menu->addSeparator();
            continue;
        }
        // The context given here must match the one in the tables' QT_TRANSLATE_NOOP calls. If
        // they differ, no translation is found and the caption stays in its source language.
        QAction* item = menu->addAction(QCoreApplication::translate("TKestrova", entry.Caption));
        window.*entry.Field = item;
        if (!entry.Shortcut.isEmpty())
            item->setShortcut(entry.Shortcut);
        // An item without a mark stays a plain command. Only a checkable action can be checked, so
        // the item is made checkable before its starting state is set.
        if (entry.Mark != TMark::None) {
            item->setCheckable(true);
            item->setChecked(entry.Mark == TMark::Checked);
        }
    }
}

} // namespace

// Builds the window in order of dependence. The player and menus come first, then the panes and
// docks, then the toolbars that dock there, and last the features that take references to the
// list, menus, status panel and timer. Moving a step up can hand a null pointer to the code that
// uses it.
void TKestrova::BuildForm() {
    setWindowTitle(Caption);
    setWindowIcon(KestrovaIcon());
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    resize(440, 415);
    const QColor own = FromBgr(OwnColor);

    Timer = new QTimer(this);
    // Five ticks a second. Ticks are delivered by the event loop, so starting the timer before
    // ConnectHandlers has wired it runs no handler during the build.
    Timer->setInterval(200);
    Timer->start();
    MediaPlayer1 = new TMediaPlayer(*FServices.Media, this);
    // The callback captures the window and calls OpenAndPlay. The player is passed by reference,
    // so it has to be made first.
    FOpens = std::make_unique<TOpenCoalescer>(*MediaPlayer1, [this] { OpenAndPlay(); });

    // Sets Sequence1, which the listening features extend, and TrayPopUp, which the tray icon
    // shows, so it runs ahead of both.
    BuildMenus();
    WinRoller = new TWinRoller(this);

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    Splitter2 = new QSplitter(Qt::Vertical, central);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    Splitter2->setHandleWidth(7);
    // Dragging the handle cannot close a pane altogether. With the minimum height of 40 set on
    // Panel1, the browser pane stops shrinking there.
    Splitter2->setChildrenCollapsible(false);
    column->addWidget(Splitter2);

    BuildBrowserPanel(Splitter2);

    auto* lower = new QWidget(Splitter2);
    auto* lowerColumn = new QVBoxLayout(lower);
    lowerColumn->setContentsMargins(0, 0, 0, 0);
    lowerColumn->setSpacing(0);

    // The numbers in the field names do not follow the sides: 971 is top, 973 left, 975 right and
    // 974 bottom. Check the side here before docking anything to one of them.
    Dock971 = new TDock97(TDockPosition::Top, lower);
    Dock973 = new TDock97(TDockPosition::Left, lower);
    Dock975 = new TDock97(TDockPosition::Right, lower);
    Dock974 = new TDock97(TDockPosition::Bottom, lower);
    // No toolbar is docked on the left while the form is built, so this dock starts out empty and
    // is the one given a thickness for that state.
    Dock973->SetEmptyThickness(9);
    for (TDock97* dock : {Dock971, Dock973, Dock975, Dock974})
        dock->SetColor(own);

    FileList = new TFileView(*FShellInfo, FileTypeFilter, lower);
    FileList->SetMultiSelect(true);
    FileList->SetHideSelection(false);
    FileList->SetViewStyle(TViewStyle::vsList);
    FileList->SetColumns({{tr("Files"), 200}, {tr("Paths"), 500}});
    FileList->SetColumnClick(false);
    FileList->SetHint(tr("Drag And Drop Files or Directories Into This Area"));
    FileList->SetShowHint(true);
    FileList->SetAcceptFiles(true);
    FileList->SetReadOnly(false);
    FileList->setCursor(Qt::PointingHandCursor);

    auto* middle = new QHBoxLayout;
    middle->setSpacing(0);
    middle->addWidget(Dock973);
    // The list alone has a stretch factor, so it takes the width that the two side docks leave
    // over.
    middle->addWidget(FileList, 1);
    middle->addWidget(Dock975);

    lowerColumn->addWidget(Dock971);
    lowerColumn->addLayout(middle, 1);
    // Makes Panel3 without a parent, so it must run before the next line, where the layout gives
    // the panel its place and its parent. The volume control and the time display need the panel
    // later too.
    BuildStatusPanel();
    lowerColumn->addWidget(Panel3);
    // Added after the status panel, so toolbars docked at the bottom lie beneath it rather than
    // directly under the list.
    lowerColumn->addWidget(Dock974);

    // Both panes were created as children of the splitter already; adding them explicitly fixes
    // their order, browser above and playlist below. The indexes in the stretch factors and sizes
    // that follow depend on it.
    Splitter2->addWidget(Panel1);
    Splitter2->addWidget(lower);
    // With factors 0 and 1, height gained by enlarging the window goes to the playlist pane and
    // the browser keeps its own.
    Splitter2->setStretchFactor(0, 0);
    Splitter2->setStretchFactor(1, 1);
    // Asks for 134 for the browser and 415 - 134 = 281 for the rest, 415 being the window height
    // set above. The menu bar and the handle take part of that height, and QSplitter adjusts the
    // two sizes to the space it really has.
    Splitter2->setSizes({134, 415 - 134});
    ColourSplitter(Splitter2, Qt::black);

    // Both toolbar builders dock into the four docks made above, so they cannot run earlier.
    BuildToolbars();
    BuildProgressToolbar();
    setCentralWidget(central);
    // Listening beyond the playlist: each option adds its items at the end of the Sequence menu,
    // gapless first. The volume control sits in the free end of the status panel, right of the
    // "MD" button, so no control there moves.
    FGaplessHint = std::make_unique<TGaplessHint>(
        *MediaPlayer1, OwnSettings(), *Sequence1, *FileList->Items(),
        TNextStepSource{
            [this] { return DrawNextStep(); }, [this] { return Modes(); },
            [this] { return PreviewOn || (StopAfterEntry && StopAfterEntry->Armed()); }});
    // The panel's controls are placed by coordinates, not by a layout. The "MD" button ends at 288
    // + 30 = 318, so this one starts 6 pixels after it and ends at 324 + 110 = 434, inside the
    // starting width of 440.
    auto* volume = new TVolumeControl(Panel3);
    volume->setGeometry(324, 3, 110, 21);
    // The volume control is passed by reference and so is made first. The lambda reads ShuffleOn
    // at each call, so a later change of mode is seen without telling this object.
    FListeningOptions = std::make_unique<TListeningOptions>(
        *MediaPlayer1, OwnSettings(), *Sequence1, *volume, [this] { return ShuffleOn; });
    // Tags: the View menu's tag columns, and the time display on a line below the status panel's.
    FTags = std::make_unique<TPlaylistTags>(*FileList, OwnSettings(), *Options1,
                                            FServices.TagCacheFile);
    // Takes the tags by reference, so FTags must already exist. It also shares the window's timer
    // instead of having one of its own passed in.
    FTimeDisplay = std::make_unique<TTimeDisplay>(*Panel3, *MediaPlayer1, *FTags, *Timer,
                                                  OwnSettings(), *Options1);
    // Set afterwards because FTags did not exist when FListeningOptions was made. The rule looks
    // up the current index and the shuffle mode each time it is asked.
    FListeningOptions->SetAutoRule(
        [this] { return FTags->AutoGainModeAt(CurrentIndex, ShuffleOn); });
    BuildVideoWindow();

    TrayIcon = new TTrayIcon(this);
    // Reuses the icon given to the window at the top of this method, so that call has to stay
    // ahead of this one.
    TrayIcon->SetIcon(windowIcon());
    TrayIcon->SetToolTip(tr("Welcome to Kestrova v1.1"));
    TrayIcon->SetPopupMenu(TrayPopUp);
    TrayIcon->SetShowApp(false);
    TrayIcon->SetActive(true);
    // With this policy Qt emits customContextMenuRequested on a right click instead of showing a
    // menu itself; ConnectHandlers answers the signal by opening the tray menu at the pointer.
    setContextMenuPolicy(Qt::CustomContextMenu);
    NameControls();
}

// The menu bar shows its menus in the order they are added here. Loop starts on, and that state is
// written in several places: Loop1 and LoopN are checked here, and both lamps of TBLoop are lit in
// BuildStatusPanel. Change them together.
void TKestrova::BuildMenus() {
    QMenu* playList = menuBar()->addMenu(tr("PlayList"));
    FillMenu(
        *this, playList,
        {{&TKestrova::Open1, QT_TRANSLATE_NOOP("TKestrova", "Load PlayList"), Qt::CTRL | Qt::Key_L},
         {&TKestrova::Save1, QT_TRANSLATE_NOOP("TKestrova", "Save PlayList"), Qt::CTRL | Qt::Key_S},
         {},
         {&TKestrova::FileTypes1, QT_TRANSLATE_NOOP("TKestrova", "FileType Filtering")},
         {&TKestrova::ResetKestrova1, QT_TRANSLATE_NOOP("TKestrova", "Reset Kestrova")},
         {},
         {&TKestrova::Exit2, QT_TRANSLATE_NOOP("TKestrova", "Exit"), Qt::CTRL | Qt::Key_X}});

    QMenu* edit = menuBar()->addMenu(tr("Edit"));
    // Keeps the action that stands for the menu, not the menu itself; BuildHabits gets back to the
    // menu through Edit1->menu().
    Edit1 = edit->menuAction();
    FillMenu(
        *this, edit,
        {{&TKestrova::DeleteSelected1, QT_TRANSLATE_NOOP("TKestrova", "Delete Selected"),
          Qt::Key_Delete},
         {&TKestrova::ClearPlayList1, QT_TRANSLATE_NOOP("TKestrova", "Clear PlayList"),
          Qt::CTRL | Qt::Key_Delete},
         {&TKestrova::MoveBack1, QT_TRANSLATE_NOOP("TKestrova", "Move Back"), Qt::CTRL | Qt::Key_Q},
         {&TKestrova::MoveFwd1, QT_TRANSLATE_NOOP("TKestrova", "Move Fwd"), Qt::CTRL | Qt::Key_Z},
         {&TKestrova::RenameFileinPlayList1, QT_TRANSLATE_NOOP("TKestrova", "Edit Caption"),
          Qt::Key_F2}});

    QMenu* sequence = menuBar()->addMenu(tr("Sequence"));
    FillMenu(*this, sequence,
             {{&TKestrova::Play2, QT_TRANSLATE_NOOP("TKestrova", "Play"), Qt::Key_F7},
              {&TKestrova::Pause2, QT_TRANSLATE_NOOP("TKestrova", "Pause"), Qt::Key_F8},
              {&TKestrova::NextSong1, QT_TRANSLATE_NOOP("TKestrova", "Next"), Qt::Key_F6},
              {&TKestrova::PrevSong1, QT_TRANSLATE_NOOP("TKestrova", "Prev"), Qt::Key_F5},
              {},
              {&TKestrova::Shuffle2, QT_TRANSLATE_NOOP("TKestrova", "Shuffle"), {}, TMark::Check},
              {&TKestrova::Loop1, QT_TRANSLATE_NOOP("TKestrova", "Loop"), {}, TMark::Checked},
              {&TKestrova::Preview1, QT_TRANSLATE_NOOP("TKestrova", "Preview"), {}, TMark::Check}});
    // Listening beyond the playlist: its options add their items at the end of this menu once the
    // rows and the status panel they work on are made.
    Sequence1 = sequence;

    BuildViewMenus();
    QMenu* toolbars = menuBar()->addMenu(tr("Toolbar"));
    FillMenu(*this, toolbars,
             {{&TKestrova::FunctionsToolbar1,
               QT_TRANSLATE_NOOP("TKestrova", "Functions Toolbar"),
               {},
               TMark::Checked},
              {&TKestrova::LoadSaveToolbar1,
               QT_TRANSLATE_NOOP("TKestrova", "Load/Save Toolbar"),
               {},
               TMark::Checked},
              {&TKestrova::OptionsToolbar1,
               QT_TRANSLATE_NOOP("TKestrova", "Options Toolbar"),
               {},
               TMark::Checked}});

    // An action placed directly in the menu bar, with no menu under it, so a click triggers it at
    // once.
    Help1 = menuBar()->addAction(tr("About"));

    // Serves both the tray icon and a right click on the window. Its items are separate actions
    // from those in the menu bar, so a check mark set on Loop1 does not show on LoopN unless code
    // sets both.
    TrayPopUp = new QMenu(this);
    FillMenu(*this, TrayPopUp,
             {{&TKestrova::FIleTypeFilter1, QT_TRANSLATE_NOOP("TKestrova", "File Type Filtering")},
              {},
              {&TKestrova::LoadPlayList1, QT_TRANSLATE_NOOP("TKestrova", "Load PlayList"),
               Qt::CTRL | Qt::Key_L},
              {&TKestrova::SavePlayList1, QT_TRANSLATE_NOOP("TKestrova", "Save PlayList"),
               Qt::CTRL | Qt::Key_S},
              {},
              {&TKestrova::LoopN, QT_TRANSLATE_NOOP("TKestrova", "Loop"), {}, TMark::Checked},
              {&TKestrova::Shuffle1, QT_TRANSLATE_NOOP("TKestrova", "Shuffle"), {}, TMark::Check},
              {&TKestrova::PreviewN, QT_TRANSLATE_NOOP("TKestrova", "Preview"), {}, TMark::Check},
              {},
              {&TKestrova::Play1, QT_TRANSLATE_NOOP("TKestrova", "Play"), Qt::Key_F7},
              {&TKestrova::Pause1, QT_TRANSLATE_NOOP("TKestrova", "Pause"), Qt::Key_F8},
              {&TKestrova::Next, QT_TRANSLATE_NOOP("TKestrova", "Next"), Qt::Key_F6},
              {&TKestrova::Skip, QT_TRANSLATE_NOOP("TKestrova", "Previous"), Qt::Key_F5},
              {},
              {&TKestrova::AlwaysOnTop1,
               QT_TRANSLATE_NOOP("TKestrova", "AlwaysOnTop"),
               {},
               TMark::Check},
              {&TKestrova::Exit1, QT_TRANSLATE_NOOP("TKestrova", "Exit")}});
}

// Puts the folder tree on the left and, on the right, a picture strip 33 pixels wide beside the
// file view. The host is the vertical splitter, but BuildForm decides the panel's place in it.
void TKestrova::BuildBrowserPanel(QWidget* host) {
    Panel1 = new QFrame(host);
    Panel1->setMinimumHeight(40);
    auto* row = new QHBoxLayout(Panel1);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    Splitter1 = new QSplitter(Qt::Horizontal, Panel1);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(7);
    Splitter1->setChildrenCollapsible(false);
    row->addWidget(Splitter1);

    auto* filesSide = new QWidget(Splitter1);
    auto* filesRow = new QHBoxLayout(filesSide);
    filesRow->setContentsMargins(0, 0, 0, 0);
    filesRow->setSpacing(0);
    Panel2 = new TPicturePanel(filesSide);
    Panel2->setFixedWidth(33);
    Image2 = Panel2->Picture();
    Image2->SetPicture(BackgroundPicture());
    // The two fields placed below, ExpList and dirtree1, are first used after this call, so it
    // must stay ahead of them.
    BuildBrowser(Splitter1, filesSide);
    filesRow->addWidget(Panel2);
    filesRow->addWidget(ExpList, 1);
    // The files side was created inside this splitter before the tree is added, so the explicit
    // order of these two calls is what keeps the tree on the left.
    Splitter1->addWidget(dirtree1);
    Splitter1->addWidget(filesSide);
    Splitter1->setStretchFactor(1, 1);
    // The tree gets 183 and the files side 440 - 183 - 7 = 250, where 440 is the window's starting
    // width and 7 the handle's.
    Splitter1->setSizes({183, 440 - 183 - 7});
    ColourSplitter(Splitter1, FromBgr(OwnColor));
}

// Makes three toolbars that may each go to any of the four docks, then docks them. The fields for
// buttons are set here, so ConnectHandlers can only run afterwards.
void TKestrova::BuildToolbars() {
    const QColor own = FromBgr(OwnColor);
    const std::vector<TDock97*> docks{Dock971, Dock974, Dock973, Dock975};

    TBFunctions = new TToolbar97(tr("Functions"), this);
    Play = TextButton(tr("Play"), tr("Play Selected File"),
                      ThemeGlyph("media-playback-start", QStyle::SP_MediaPlay));
    Pause = TextButton(tr("Stop"), tr("Stop/Pause Playing"),
                       ThemeGlyph("media-playback-stop", QStyle::SP_MediaStop));
    PrevS = TextButton(tr("Previous"), tr("Previous"),
                       ThemeGlyph("media-skip-backward", QStyle::SP_MediaSkipBackward));
    NextS = TextButton(tr("Next"), tr("Skip to Next"),
                       ThemeGlyph("media-skip-forward", QStyle::SP_MediaSkipForward));
    for (TToolbarButton97* button : {Play, Pause, PrevS, NextS}) {
        TBFunctions->AddItem(button);
        // The playlist has no rows yet at this point, so the play buttons start disabled, as do
        // the editing buttons and Save below; Load and View stay usable.
        button->setEnabled(false);
    }

    TBOPtions = new TToolbar97(tr("Options"), this);
    // Forward is towards the end of the list, which is downwards; back is upwards.
    MoveFwd = TextButton(tr("Mv Fwd"), tr("Move File Forward in PlayList"),
                         ThemeGlyph("go-down", QStyle::SP_ArrowDown));
    MoveBack = TextButton(tr("Mv Back"), tr("Move File Backward in PlayList"),
                          ThemeGlyph("go-up", QStyle::SP_ArrowUp));
    TBDelete = TextButton(tr("Delete"), tr("Delete Selections"),
                          ThemeGlyph("edit-delete", QStyle::SP_TrashIcon));
    Clear = TextButton(tr("Clear"), tr("Clear the PlayList"),
                       ThemeGlyph("edit-clear", QStyle::SP_DialogResetButton));
    for (TToolbarButton97* button : {MoveFwd, MoveBack, TBDelete, Clear}) {
        TBOPtions->AddItem(button);
        button->setEnabled(false);
    }

    TBSystem = new TToolbar97(tr("System"), this);
    Load = TextButton(tr("Load"), tr("Load a Playlist"),
                      ThemeGlyph("document-open", QStyle::SP_DialogOpenButton));
    Save = TextButton(tr("Save"), tr("Save Current List as PlayList"),
                      ThemeGlyph("document-save", QStyle::SP_DialogSaveButton));
    ToolbarButton975 = TextButton(
        tr("View"), QString(), ThemeGlyph("view-list-details", QStyle::SP_FileDialogDetailedView));
    // PopupMenu1 is read here, so the menus have to be built before the toolbars.
    ToolbarButton975->SetDropdownMenu(PopupMenu1);
    for (TToolbarButton97* button : {Load, Save, ToolbarButton975})
        TBSystem->AddItem(button);
    Save->setEnabled(false);

    for (TToolbar97* toolbar : {TBFunctions, TBOPtions, TBSystem}) {
        toolbar->SetColor(own);
        toolbar->SetDockSites(docks);
    }
    TBFunctions->DockTo(Dock971, 0);
    // Shares the top dock with the Functions toolbar, which sits at 0. Its four buttons take 4 x
    // 48 = 192 pixels, so 217 leaves them clear with 25 to spare for the toolbar's own edges.
    TBOPtions->DockTo(Dock971, 217);
    TBSystem->DockTo(Dock975, 0);
}

// Places its controls by fixed coordinates, so widening one means moving those after it: the mode
// buttons start at 4, 76 and 148 and are 70 wide, the seconds field covers 224 to 254, its label
// 258 to 282 and the "MD" button 288 to 318.
void TKestrova::BuildStatusPanel() {
    Panel3 = new TPicturePanel;
    Panel3->setFixedHeight(27);
    Image1 = Panel3->Picture();
    Image1->SetPicture(BackgroundPicture());

    // The lamps are taken as references to pointers because the helper fills the window's own
    // fields, the left lamp in the first and the right lamp in the second.
    const auto modeButton = [this](const QString& caption, int left, TAMAdvLed*& first,
                                   TAMAdvLed*& second) {
        auto* button = new TToggleButton97(caption, Panel3);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setAutoRaise(false);
        button->setGeometry(left, 3, 70, 21);
        first = new TAMAdvLed(button);
        first->move(4, 7);
        second = new TAMAdvLed(button);
        // 70 - 4 - 7 = 59 mirrors the left lamp: button width, less a margin of 4, less 7 for the
        // lamp.
        second->move(70 - 4 - 7, 7);
        // The button is given its left lamp only. The right one has to be set separately, as the
        // lines for Loop below do.
        button->SetLamp(first);
        return button;
    };
    Shuffle = modeButton(tr("Shuffle"), 4, LedS, AMAdvLed1);
    TBLoop = modeButton(tr("Loop"), 76, LedL, AMAdvLed2);
    TBPlayMode = modeButton(tr("Preview"), 148, LedP, AMAdvLed3);
    LedL->SetLit(true);
    AMAdvLed2->SetLit(true);

    PMLen = new QLineEdit(QStringLiteral("5"), Panel3);
    PMLen->setGeometry(224, 4, 30, 19);
    PMLen->setToolTip(tr("Enter Number of Seconds to Preview"));
    // Digits only, and few enough to stay a valid integer: a letter typed here would otherwise
    // raise an error box at every tick. It can still be emptied, which the preview clock handles.
    PMLen->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), PMLen));
    // Nine digits reach 999999999 at most, which fits a 32-bit int; a tenth digit could pass its
    // limit of 2147483647.
    PMLen->setMaxLength(9);
    PMLen->setEnabled(false);
    ColourPMLen(false);
    // The window's eventFilter sees a press before the field does. A disabled widget drops mouse
    // presses in its own event handling, so the filter is how a click still gets through while the
    // field is disabled.
    PMLen->installEventFilter(this);
    SecLabel = new QLabel(tr("Sec"), Panel3);
    SecLabel->setGeometry(258, 4, 24, 19);

    ToolbarButton972 = new TToolbarButton97(QStringLiteral("MD"), QIcon(), Panel3);
    ToolbarButton972->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ToolbarButton972->setAutoRaise(false);
    ToolbarButton972->SetHint(tr("Make this PlayList Default"));
    ToolbarButton972->setGeometry(288, 3, 30, 21);
}

void TKestrova::BuildProgressToolbar() {
    TBTrackBar = new TToolbar97(tr("Progress Bar"), this);
    TBTrackBar->SetColor(Qt::black);
    // Two of the sides are switched off here, although the next line names all four docks as
    // sites.
    TBTrackBar->SetDockableTo(true, true, false, false);
    TBTrackBar->SetDockSites({Dock971, Dock974, Dock973, Dock975});

    LCDLabel1 = new TLCDLabel;
    // The display shows a percentage, whose longest value, 100, needs three characters.
    LCDLabel1->SetCharCount(3);
    LCDLabel1->SetBackground(FromBgr(OwnColor));
    LCDLabel1->SetHint(tr("Percentage Played"));

    TrackBar = new TTrackBar;
    TrackBar->setEnabled(false);
    TrackBar->setFixedWidth(358);

    TBTrackBar->AddItem(LCDLabel1);
    // A bare widget serves as a spacer of 6 pixels between the display and the track bar, added as
    // an item in its own right.
    auto* gap = new QWidget;
    gap->setFixedWidth(6);
    TBTrackBar->AddItem(gap);
    TBTrackBar->AddItem(TrackBar);
    TBTrackBar->DockTo(Dock974, 0);
}
