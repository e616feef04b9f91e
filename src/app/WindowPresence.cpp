// The window's presence on the desktop: what the program hid and showed, the tray rules (no
// hidden window without a tray to bring it back) and what the desktop lets it do with windows.
#include "app/MPlay.h"

#include "platform/app/GuardedConnect.h"
#include "platform/widgets/TTrayIcon.h"
#include "platform/widgets/Toolbar97.h"

#include <QAction>
#include <QHideEvent>
#include <QMenu>
#include <QShowEvent>

void TKestrova::ShowWindow() {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void TKestrova::TrayChanged() {
    KeepReachable();
}

void TKestrova::KeepReachable() {
    if (FWindowHidden && !TrayIcon->Shown())
        show();
}

// Only what the program itself does counts; a desktop unmapping a minimised window sends
// spontaneous events, and those say nothing about whether the program hid it.
void TKestrova::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        FWindowHidden = false;
}

void TKestrova::hideEvent(QHideEvent* event) {
    QMainWindow::hideEvent(event);
    if (!event->spontaneous())
        FWindowHidden = true;
}

void TKestrova::ApplyDesktopAbilities() {
    const TDesktopAbilities& desktop = FServices.Desktop;
    On(TrayIcon, &TTrayIcon::OnTrayChanged, this, &TKestrova::TrayChanged);
    TrayIcon->SetTrayProbe(desktop.TrayAvailable);
    for (TToolbar97* toolbar : {TBFunctions, TBOPtions, TBSystem, TBTrackBar})
        toolbar->SetCanPlaceWindows(desktop.CanPlaceWindows);
    if (!desktop.CanKeepOnTop) {
        // The check mark says what the window is; here it never becomes anything else.
        AlwaysOnTop1->setChecked(false);
        AlwaysOnTop1->setEnabled(false);
        const QString why = QStringLiteral("The desktop decides which windows stay on top");
        AlwaysOnTop1->setToolTip(why);
        AlwaysOnTop1->setStatusTip(why);
        TrayPopUp->setToolTipsVisible(true);
    }
}
