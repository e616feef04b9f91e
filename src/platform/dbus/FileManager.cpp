// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dbus/FileManager.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFile>
#include <QUrl>

#include <memory>
#include <utility>

// Sends one ShowItems call with a single file URI and an empty startup id, without blocking.
// otherwise runs at most once: inside this function when the bus is not connected, or later from
// the finished handler when the reply is an error. An empty otherwise is skipped in both cases.
void ShowInFileManager(const std::string& path, std::function<void()> otherwise) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        if (otherwise)
            otherwise();
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // FullyEncoded percent-encodes the name, so a space in it goes out as %20.
    const QUrl uri = QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(path)));
    call << QStringList{uri.toString(QUrl::FullyEncoded)} << QString();
    // Asked without waiting: a file manager that the bus starts first may take its time.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [otherwise = std::move(otherwise)](QDBusPendingCallWatcher* done) {
                         if (done->isError() && otherwise)
                             otherwise();
                         // The watcher has no parent, so its handler must free it; deleteLater,
                         // because it is still emitting finished here.
                         done->deleteLater();
                     });
}
