#include "platform/widgets/TTrayIcon.h"

#include <QMenu>

TTrayIcon::TTrayIcon(QObject* owner) : QObject(owner) {
    connect(&FIcon, &QSystemTrayIcon::activated, this, &TTrayIcon::Activated);
}

void TTrayIcon::SetActive(bool active) {
    FActive = active;
    FIcon.setVisible(active);
}

void TTrayIcon::SetToolTip(const QString& text) {
    FToolTip = text.left(MaxToolTip);
    FIcon.setToolTip(FToolTip);
}

void TTrayIcon::SetPopupMenu(QMenu* menu) {
    FPopupMenu = menu;
    FIcon.setContextMenu(menu);
}

void TTrayIcon::SetIcon(const QIcon& icon) {
    FIcon.setIcon(icon);
}

bool TTrayIcon::TrayAvailable() {
    return QSystemTrayIcon::isSystemTrayAvailable();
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
