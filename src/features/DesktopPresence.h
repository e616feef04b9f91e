// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/desktop/DesktopAbilities.h"

#include <QObject>

#include <vector>

class QAction;
class QMenu;
class QWidget;
class TToolbar97;
class TTrayIcon;

// The parts of a window that follow what the desktop lets it do.
struct TPresencePieces {
    // Toolbars that float as windows of their own: where the desktop places every window, a
    // floating one is docked by its grip's menu, never by a drag.
    std::vector<TToolbar97*> Toolbars;
    // The item that keeps the window on top, and the menu that holds it (which then shows why
    // the item cannot be used).
    QAction* AlwaysOnTop = nullptr;
    QMenu* AlwaysOnTopMenu = nullptr;
};

// A window's presence on the desktop: whether the program has hidden it, keeping it reachable
// while it is hidden, and what the desktop lets it do with windows. Whether the window is hidden
// is the program's own knowledge, kept from what it hid and showed: the window state the desktop
// reports back (minimised or not) cannot tell whether the user can see it.
//
// It watches the window's show and hide events from its construction on, and the tray icon's
// changes; the window, the tray icon and the pieces must outlive it. GUI thread only.
class TDesktopPresence : public QObject {
    Q_OBJECT
public:
    // Hands the desktop's abilities to the tray icon (its probe) and the pieces at once. A tray
    // that goes while the window is hidden shows the window.
    TDesktopPresence(QWidget& window, TTrayIcon& trayIcon, TDesktopAbilities desktop,
                     TPresencePieces pieces);

    // True while the program has the window hidden: before anything showed it, and while it
    // waits in the tray.
    bool WindowHidden() const { return FWindowHidden; }
    // Shows the window, out of a minimise and brought forward.
    void ShowWindow();
    // Whether the program may place its windows. Where it may not, the compositor ignores a move,
    // so the stored Left and Top are still read and written but change nothing, and the window
    // is not centred.
    bool CanPlaceWindows() const { return FDesktop.CanPlaceWindows; }
    // Whether asking to stay on top takes effect; AlwaysOnTop is offered only then.
    bool CanKeepOnTop() const { return FDesktop.CanKeepOnTop; }
    // Asks the tray again whether it holds the icon; true when it does, so that hiding the window
    // leaves a way to bring it back. A tray found gone on the way shows a hidden window.
    bool TrayHoldsIcon();
    // Shows the window when it is hidden and no tray holds the icon that could show it.
    void KeepReachable();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The tray came or went. Without a tray nothing could bring a hidden window back.
    void TrayChanged();

    QWidget& FWindow;
    TTrayIcon& FTrayIcon;
    const TDesktopAbilities FDesktop;
    bool FWindowHidden;
};
