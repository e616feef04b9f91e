// Wires every trigger of the form to its handler; each runs inside the one error guard.
#include "app/MPlay.h"

#include "fileviews/FileListView.h"
#include "platform/app/TApplication.h"
#include "platform/media/TMediaPlayer.h"
#include "platform/widgets/TAMAdvLed.h"
#include "platform/widgets/TLCDLabel.h"
#include "platform/widgets/TTrackBar.h"
#include "platform/widgets/TTrayIcon.h"
#include "platform/widgets/ToolbarButton97.h"

#include <QAction>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

namespace {

// The handler takes the signal's arguments it names, leading ones first, as a Qt slot does.
template <typename Sender, typename Signal, typename... Args>
void On(Sender* sender, Signal signal, TKestrova* window, void (TKestrova::*handler)(Args...)) {
    // The handler's parameter list decides how many arguments the lambda takes, and Qt drops the
    // rest: clicked(bool) reaches a handler without parameters as a plain call. The window is the
    // context object, so the connection ends when the window is destroyed.
    QObject::connect(sender, signal, window, [window, handler](Args... args) {
        Guarded([&] { (window->*handler)(args...); });
    });
}

} // namespace

// A click into the preview length has no signal of its own.
bool TKestrova::eventFilter(QObject* watched, QEvent* event) {
    // PMLenClick runs before the field handles the press. The test on watched keeps presses on
    // other filtered objects away from it.
    if (watched == PMLen && event->type() == QEvent::MouseButtonPress)
        Guarded([this] { PMLenClick(); });
    // The event goes on to the base class instead of being reported as consumed, so the field
    // still gets its click and can place the cursor.
    return QMainWindow::eventFilter(watched, event);
}

// Must run after the form is built, since it reads the fields set there, and only once: Qt does
// not recognise repeated lambda connections, so a second call would run each handler twice per
// signal. A command's button, menu item and tray item have separate handlers.
void TKestrova::ConnectHandlers() {
    On(Play, &QToolButton::clicked, this, &TKestrova::PlayClick);
    On(Pause, &QToolButton::clicked, this, &TKestrova::PauseClick);
    On(Play1, &QAction::triggered, this, &TKestrova::Play1Click);
    On(Pause1, &QAction::triggered, this, &TKestrova::Pause1Click);
    On(Play2, &QAction::triggered, this, &TKestrova::Play2Click);
    On(Pause2, &QAction::triggered, this, &TKestrova::Pause2Click);
    On(FileList, &TCustomListView::OnClick, this, &TKestrova::FileListClick);
    On(FileList, &TCustomListView::OnDblClick, this, &TKestrova::FileListDblClick);
    // Changes to the rows and changes of selection share one handler, so FileListChange cannot
    // tell from the call which of the two happened.
    On(FileList->Items(), &TListItems::OnChange, this, &TKestrova::FileListChange);
    On(FileList->Items(), &TListItems::OnSelectionChanged, this, &TKestrova::FileListChange);
    // A callback slot rather than a signal, so On cannot wire it and the guard is written out.
    // Assigning another function here would replace this one.
    FileList->OnFileDrop = [this](const std::vector<std::string>& files, int x, int y) {
        Guarded([&] { FileListFileDrop(files, x, y); });
    };
    On(Open1, &QAction::triggered, this, &TKestrova::Open1Click);
    On(Save1, &QAction::triggered, this, &TKestrova::Save1Click);
    On(LoadPlayList1, &QAction::triggered, this, &TKestrova::LoadPlayList1Click);
    On(SavePlayList1, &QAction::triggered, this, &TKestrova::SavePlayList1Click);
    On(Load, &QToolButton::clicked, this, &TKestrova::LoadClick);
    On(Save, &QToolButton::clicked, this, &TKestrova::SaveClick);
    On(ToolbarButton972, &QToolButton::clicked, this, &TKestrova::ToolbarButton972Click);
    On(TBDelete, &QToolButton::clicked, this, &TKestrova::TBDeleteClick);
    On(DeleteSelected1, &QAction::triggered, this, &TKestrova::DeleteSelected1Click);
    On(Clear, &QToolButton::clicked, this, &TKestrova::ClearClick);
    On(ClearPlayList1, &QAction::triggered, this, &TKestrova::ClearPlayList1Click);
    On(MoveFwd, &QToolButton::clicked, this, &TKestrova::MoveFwdClick);
    On(MoveFwd1, &QAction::triggered, this, &TKestrova::MoveFwd1Click);
    On(MoveBack, &QToolButton::clicked, this, &TKestrova::MoveBackClick);
    On(MoveBack1, &QAction::triggered, this, &TKestrova::MoveBack1Click);
    On(RenameFileinPlayList1, &QAction::triggered, this, &TKestrova::RenameFileinPlayList1Click);
    On(FileList, &TCustomListView::OnMouseDown, this, &TKestrova::FileListMouseDown);
    On(FileList, &TCustomListView::OnMouseMove, this, &TKestrova::FileListMouseMove);
    On(FileList, &TCustomListView::OnMouseUp, this, &TKestrova::FileListMouseUp);
    // A held entry never outlives its row, whichever way the row goes.
    connect(FileList->Items(), &TListItems::OnDeletion, this, [this](TListItem* item) {
        // Compares pointers only and never looks into the row being deleted. Removing a different
        // row leaves the held one as it is.
        if (item == DragItem)
            DragItem = nullptr;
    });
    On(Help1, &QAction::triggered, this, &TKestrova::Help1Click);
    On(MediaPlayer1, &TMediaPlayer::OnNotify, this, &TKestrova::MediaPlayer1Notify);
    On(NextS, &QToolButton::clicked, this, &TKestrova::NextSClick);
    On(PrevS, &QToolButton::clicked, this, &TKestrova::PrevSClick);
    On(NextSong1, &QAction::triggered, this, &TKestrova::NextSong1Click);
    On(Next, &QAction::triggered, this, &TKestrova::NextClick);
    On(PrevSong1, &QAction::triggered, this, &TKestrova::PrevSong1Click);
    On(Skip, &QAction::triggered, this, &TKestrova::SkipClick);
    // Each mode can be switched from its button, its tray item and its Sequence item. Qt emits
    // clicked and triggered for a user's action, not when code calls setChecked, so a handler can
    // bring the other two into line without setting off their handlers.
    On(Shuffle, &QToolButton::clicked, this, &TKestrova::ShuffleClick);
    On(Shuffle1, &QAction::triggered, this, &TKestrova::Shuffle1Click);
    On(Shuffle2, &QAction::triggered, this, &TKestrova::Shuffle2Click);
    On(TBLoop, &QToolButton::clicked, this, &TKestrova::TBLoopClick);
    On(LoopN, &QAction::triggered, this, &TKestrova::LoopNClick);
    On(Loop1, &QAction::triggered, this, &TKestrova::Loop1Click);
    On(TBPlayMode, &QToolButton::clicked, this, &TKestrova::TBPlayModeClick);
    On(PreviewN, &QAction::triggered, this, &TKestrova::PreviewNClick);
    On(Preview1, &QAction::triggered, this, &TKestrova::Preview1Click);
    // Only the left lamp of each mode button is listened to. The right ones, AMAdvLed1 to
    // AMAdvLed3, have no handler here.
    On(LedS, &TAMAdvLed::OnStateChanged, this, &TKestrova::LedSLedStateChanged);
    On(LedL, &TAMAdvLed::OnStateChanged, this, &TKestrova::LedLLedStateChanged);
    On(LedP, &TAMAdvLed::OnStateChanged, this, &TKestrova::LedPLedStateChanged);
    // textChanged also fires when code sets the text and when the field is emptied, so the handler
    // has to cope with an empty string.
    On(PMLen, &QLineEdit::textChanged, this, &TKestrova::PMLenChange);
    // Wired by hand because timeout carries no argument that could be passed on, while TimerTimer
    // expects the timer itself. It runs at each tick, every 200 milliseconds.
    connect(Timer, &QTimer::timeout, this, [this] { Guarded([this] { TimerTimer(Timer); }); });
    On(TrackBar, &TTrackBar::OnChange, this, &TKestrova::TrackBarChange);
    On(LCDLabel1, &TLCDLabel::OnClick, this, &TKestrova::LCDLabel1Click);
    On(FileTypes1, &QAction::triggered, this, &TKestrova::FileTypes1Click);
    On(FIleTypeFilter1, &QAction::triggered, this, &TKestrova::FIleTypeFilter1Click);
    On(ResetKestrova1, &QAction::triggered, this, &TKestrova::ResetKestrova1Click);
    On(Exit1, &QAction::triggered, this, &TKestrova::Exit1Click);
    On(Exit2, &QAction::triggered, this, &TKestrova::Exit2Click);
    On(AlwaysOnTop1, &QAction::triggered, this, &TKestrova::AlwaysOnTop1Click);
    On(FunctionsToolbar1, &QAction::triggered, this, &TKestrova::FunctionsToolbar1Click);
    On(LoadSaveToolbar1, &QAction::triggered, this, &TKestrova::LoadSaveToolbar1Click);
    On(OptionsToolbar1, &QAction::triggered, this, &TKestrova::OptionsToolbar1Click);
    On(TrayIcon, &TTrayIcon::OnClick, this, &TKestrova::TrayIconClick);
    On(TrayIcon, &TTrayIcon::OnDblClick, this, &TKestrova::TrayIconDblClick);
    On(TrayIcon, &TTrayIcon::OnRightClick, this, &TKestrova::TrayIconRightClick);
    // Emitted because BuildForm set the custom context menu policy. The point is relative to the
    // window while popup wants screen coordinates: with the window's origin at (100, 50), a click
    // at (10, 20) opens the menu at (110, 70).
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { TrayPopUp->popup(mapToGlobal(at)); });
}
