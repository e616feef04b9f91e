// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dbus/TrayWatcher.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace {
// Keeps track of whether the desktop has a tray host by asking the StatusNotifierWatcher service.
// A change of the service's owner and the registering or unregistering of a host each lead to
// Reask, which asks anew, stores the answer in FHostThere and emits Changed. The constructor asks
// once without a signal.
const QString WatcherPath = QStringLiteral("/StatusNotifierWatcher");
} // namespace

TTrayWatcher::TTrayWatcher(QDBusConnection connection, QObject* parent)
    : QObject(parent), FConnection(connection),
      FServiceWatcher(new QDBusServiceWatcher(WatcherService, connection,
                                              QDBusServiceWatcher::WatchForOwnerChange, this)) {
    connect(FServiceWatcher, &QDBusServiceWatcher::serviceOwnerChanged, this, &TTrayWatcher::Reask);
    for (const QString& name : {QStringLiteral("StatusNotifierHostRegistered"),
                                QStringLiteral("StatusNotifierHostUnregistered")})
        FConnection.connect(WatcherService, WatcherPath, WatcherService, name, this, SLOT(Reask()));
    FHostThere = AskHostThere();
}

TTrayWatcher::~TTrayWatcher() = default;

std::unique_ptr<TTrayWatcher> TTrayWatcher::Start(QDBusConnection connection) {
    if (!connection.isConnected())
        return nullptr;
    return std::make_unique<TTrayWatcher>(connection);
}

// Changed is emitted even when the answer is the same as before.
void TTrayWatcher::Reask() {
    FHostThere = AskHostThere();
    Q_EMIT Changed();
}

bool TTrayWatcher::AskHostThere() const {
    // Checked first, because a call to a name without an owner can make the bus start a service
    // for it.
    if (!FConnection.interface()->isServiceRegistered(WatcherService).value())
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(
        WatcherService, WatcherPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    get << WatcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    // Blocks for at most AnswerTimeoutMs; an error or a timeout counts as no host.
    const QDBusMessage reply = FConnection.call(get, QDBus::Block, AnswerTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    // Properties.Get wraps its value in a D-Bus variant, which has to be unpacked before toBool.
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
}
