// The window's options: showing and hiding it from the tray, staying on top, which toolbars are
// shown, the progress bar fitted to the width, and the About box.
#include "app/MPlay.h"

#include "platform/app/GuardedConnect.h"
#include "platform/app/TDialogs.h"
#include "platform/widgets/TLCDLabel.h"
#include "platform/widgets/TTrackBar.h"
#include "platform/widgets/TTrayIcon.h"
#include "platform/widgets/Toolbar97.h"
#include "shell/AboutBox.h"

#include <QAction>
#include <QLayout>
#include <QMenu>

void TKestrova::Help1Click() {
    FServices.Dialogs->ShowModal(*AboutBox);
}

void TKestrova::Show1Click() {
    // The window hides only while a tray holds the icon that brings it back.
    TrayIcon->Recheck();
    if (!WindowHidden() && TrayIcon->Shown())
        hide();
    else
        ShowWindow();
}

void TKestrova::TrayIconClick() {
    Show1Click();
}

void TKestrova::TrayIconDblClick() {}

void TKestrova::TrayIconRightClick() {}

void TKestrova::AlwaysOnTop1Click() {
    // Where the desktop decides what stays on top, asking would only re-create the window.
    if (!CanKeepOnTop())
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
    On(TrayIcon, &TTrayIcon::OnClick, this, &TKestrova::TrayIconClick);
    On(TrayIcon, &TTrayIcon::OnDblClick, this, &TKestrova::TrayIconDblClick);
    On(TrayIcon, &TTrayIcon::OnRightClick, this, &TKestrova::TrayIconRightClick);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { TrayPopUp->popup(mapToGlobal(at)); });
}
