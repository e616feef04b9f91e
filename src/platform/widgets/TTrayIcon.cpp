// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/TTrayIcon.h"

#include "platform/desktop/WindowHints.h"

#include <QGuiApplication>
#include <QMenu>
#include <QWidget>

TTrayIcon::TTrayIcon(QObject* owner) : QObject(owner) {}

TTrayIcon::~TTrayIcon() = default;

void TTrayIcon::SetShowApp(bool show) {
    FShowApp = show;
    if (auto* window = qobject_cast<QWidget*>(parent()))
        TWindowHints::Of(*window->window()).SetSkipTaskbar(!show);
}

void TTrayIcon::SetActive(bool active) {
    FActive = active;
    Recheck();
}

void TTrayIcon::SetTrayProbe(std::function<bool()> probe) {
    FProbe = std::move(probe);
    Recheck();
}

bool TTrayIcon::TrayAvailable() const {
    return FProbe ? FProbe() : QSystemTrayIcon::isSystemTrayAvailable();
}

void TTrayIcon::Recheck() {
    const bool wasShown = Shown();
    FTrayThere = FActive && TrayAvailable();
    UpdatePlatformIcon();
    if (Shown() != wasShown)
        Q_EMIT OnTrayChanged();
}

void TTrayIcon::UpdatePlatformIcon() {
    // Qt picks how it talks to the tray when the icon is made, so an icon is made anew for each
    // tray that comes. On X11 Qt follows the tray itself and docks the icon once a tray starts;
    // elsewhere an icon is made only where Qt, too, sees a tray.
    const bool onX11 = QGuiApplication::platformName() == QLatin1String("xcb");
    const bool wanted =
        FActive && (onX11 || (FTrayThere && QSystemTrayIcon::isSystemTrayAvailable()));
    if (!wanted) {
        FIcon.reset();
        return;
    }
    if (FIcon && !onX11 && !FTrayThere)
        FIcon.reset();
    if (!FIcon) {
        FIcon = std::make_unique<QSystemTrayIcon>();
        connect(FIcon.get(), &QSystemTrayIcon::activated, this, &TTrayIcon::Activated);
        FIcon->setIcon(FIconImage);
        FIcon->setToolTip(FToolTip);
        FIcon->setContextMenu(FPopupMenu);
        FIcon->setVisible(true);
    }
}

void TTrayIcon::SetToolTip(const QString& text) {
    FToolTip = text.left(MaxToolTip);
    if (FIcon)
        FIcon->setToolTip(FToolTip);
}

void TTrayIcon::SetPopupMenu(QMenu* menu) {
    FPopupMenu = menu;
    if (FIcon)
        FIcon->setContextMenu(menu);
}

void TTrayIcon::SetIcon(const QIcon& icon) {
    FIconImage = icon;
    if (FIcon)
        FIcon->setIcon(icon);
}

void TTrayIcon::Activated(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        Q_EMIT OnClick();
        break;
    case QSystemTrayIcon::DoubleClick:
        // The second press of a double click arrives only as this; it is still a click.
        Q_EMIT OnClick();
        Q_EMIT OnDblClick();
        break;
    case QSystemTrayIcon::Context:
        Q_EMIT OnRightClick();
        break;
    default:
        break;
    }
}
