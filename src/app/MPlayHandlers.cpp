// Wires every trigger of the form to its handler; each runs inside the one error guard.
#include "app/MPlay.h"

#include "platform/app/TApplication.h"
#include "platform/media/TMediaPlayer.h"
#include "platform/widgets/TCustomListView.h"
#include "platform/widgets/TTrayIcon.h"
#include "platform/widgets/ToolbarButton97.h"

#include <QAction>
#include <QMenu>

namespace {

template <typename Sender, typename Signal>
void On(Sender* sender, Signal signal, TKestrova* window, void (TKestrova::*handler)()) {
    QObject::connect(sender, signal, window,
                     [window, handler] { Guarded([&] { (window->*handler)(); }); });
}

} // namespace

void TKestrova::ConnectHandlers() {
    On(Play, &QToolButton::clicked, this, &TKestrova::PlayClick);
    On(Pause, &QToolButton::clicked, this, &TKestrova::PauseClick);
    On(Play1, &QAction::triggered, this, &TKestrova::Play1Click);
    On(Pause1, &QAction::triggered, this, &TKestrova::Pause1Click);
    On(Play2, &QAction::triggered, this, &TKestrova::Play2Click);
    On(Pause2, &QAction::triggered, this, &TKestrova::Pause2Click);
    On(FileList, &TCustomListView::OnClick, this, &TKestrova::FileListClick);
    On(FileList, &TCustomListView::OnDblClick, this, &TKestrova::FileListDblClick);
    On(FileList->Items(), &TListItems::OnChange, this, &TKestrova::FileListChange);
    On(FileList->Items(), &TListItems::OnSelectionChanged, this, &TKestrova::FileListChange);
    On(MediaPlayer1, &TMediaPlayer::OnNotify, this, &TKestrova::MediaPlayer1Notify);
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
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { TrayPopUp->popup(mapToGlobal(at)); });
}
