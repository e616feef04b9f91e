// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/DesktopPresence.h"

#include "platform/app/GuardedConnect.h"
#include "platform/widgets/TTrayIcon.h"
#include "platform/widgets/Toolbar97.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QWidget>

TDesktopPresence::TDesktopPresence(QWidget& window, TTrayIcon& trayIcon, TDesktopAbilities desktop,
                                   TPresencePieces pieces)
    : FWindow(window), FTrayIcon(trayIcon), FDesktop(std::move(desktop)),
      // A window nothing has shown yet counts as hidden; one already on screen does not.
      FWindowHidden(window.isHidden()) {
    window.installEventFilter(this);
    On(&trayIcon, &TTrayIcon::OnTrayChanged, this, &TDesktopPresence::TrayChanged);
    trayIcon.SetTrayProbe(FDesktop.TrayAvailable);
    for (TToolbar97* toolbar : pieces.Toolbars)
        toolbar->SetCanPlaceWindows(FDesktop.CanPlaceWindows);
    if (!FDesktop.CanKeepOnTop && pieces.AlwaysOnTop) {
        // The check mark says what the window is; here it never becomes anything else.
        pieces.AlwaysOnTop->setChecked(false);
        pieces.AlwaysOnTop->setEnabled(false);
        const QString why = tr("The desktop decides which windows stay on top");
        pieces.AlwaysOnTop->setToolTip(why);
        pieces.AlwaysOnTop->setStatusTip(why);
        if (pieces.AlwaysOnTopMenu)
            pieces.AlwaysOnTopMenu->setToolTipsVisible(true);
    }
}

void TDesktopPresence::ShowWindow() {
    FWindow.setWindowState(FWindow.windowState() & ~Qt::WindowMinimized);
    FWindow.show();
    FWindow.raise();
    FWindow.activateWindow();
}

bool TDesktopPresence::TrayHoldsIcon() {
    FTrayIcon.Recheck();
    return FTrayIcon.Shown();
}

void TDesktopPresence::TrayChanged() {
    KeepReachable();
}

void TDesktopPresence::KeepReachable() {
    if (FWindowHidden && !FTrayIcon.Shown())
        FWindow.show();
}

// Only what the program itself does counts; a desktop unmapping a minimised window sends
// spontaneous events, and those say nothing about whether the program hid it.
bool TDesktopPresence::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &FWindow && !event->spontaneous()) {
        if (event->type() == QEvent::Show)
            FWindowHidden = false;
        else if (event->type() == QEvent::Hide)
            FWindowHidden = true;
    }
    return false;
}
