#include "platform/dbus/TrayWatcher.h"

#include <QDBusServiceWatcher>

TTrayWatcher::TTrayWatcher(QDBusConnection connection, QObject* parent)
    : QObject(parent),
      FServiceWatcher(new QDBusServiceWatcher(WatcherService, connection,
                                              QDBusServiceWatcher::WatchForOwnerChange, this)) {
    connect(FServiceWatcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            &TTrayWatcher::Changed);
    const QString path = QStringLiteral("/StatusNotifierWatcher");
    for (const QString& name : {QStringLiteral("StatusNotifierHostRegistered"),
                                QStringLiteral("StatusNotifierHostUnregistered")})
        connection.connect(WatcherService, path, WatcherService, name, this, SLOT(HostChanged()));
}

TTrayWatcher::~TTrayWatcher() = default;

std::unique_ptr<TTrayWatcher> TTrayWatcher::Start(QDBusConnection connection) {
    if (!connection.isConnected())
        return nullptr;
    return std::make_unique<TTrayWatcher>(connection);
}

void TTrayWatcher::HostChanged() {
    Q_EMIT Changed();
}
