// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/DesktopAbilities.h"

#include <QGuiApplication>

bool TDesktopAbilities::OnWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

TDesktopAbilities TDesktopAbilities::OfPlatform() {
    // TrayAvailable stays empty here; both window abilities follow from the platform name alone,
    // so every platform but Wayland gets them.
    TDesktopAbilities abilities;
    const bool wayland = OnWayland();
    abilities.CanPlaceWindows = !wayland;
    abilities.CanKeepOnTop = !wayland;
    return abilities;
}
