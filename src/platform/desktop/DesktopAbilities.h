// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

// What the desktop lets the program do with its windows. Asked of the running platform once at
// start and handed to the main window, so that tests can stand in for desktops they do not run on.
struct TDesktopAbilities {
    // Whether a notification area can hold the tray icon right now; asked again whenever the
    // platform says the tray changed. Empty: ask Qt (QSystemTrayIcon::isSystemTrayAvailable).
    std::function<bool()> TrayAvailable;
    // Whether the program may put its windows at positions of its choosing. Wayland compositors
    // place every window themselves and report back no position.
    bool CanPlaceWindows = true;
    // Whether asking a window to stay above the others takes effect. Wayland leaves that to the
    // desktop; asking only re-creates the window.
    bool CanKeepOnTop = true;

    // The abilities of the platform Qt runs on; needs the application object.
    static TDesktopAbilities OfPlatform();
    // Whether Qt runs as a Wayland client ("wayland", "wayland-egl" and the like).
    static bool OnWayland();
};
