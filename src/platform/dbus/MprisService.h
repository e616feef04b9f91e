// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/remote/PlayerRemote.h"

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

class TMprisPlayerAdaptor;

// The player on the session bus as the desktop's media controls expect it (MPRIS 2.2): the object
// /org/mpris/MediaPlayer2 under the name org.mpris.MediaPlayer2.kestrova. It answers each call at
// once and runs the command on a later turn of the event loop, so neither a message box nor an
// error of the command holds the caller; it announces what changed once per turn. GUI thread only.
class TMprisService : public QObject {
    Q_OBJECT
public:
    static inline const QString ObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
    static inline const QString PlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
    static inline const QString BusName = QStringLiteral("org.mpris.MediaPlayer2.kestrova");

    // Registers the service on connection; null when the connection is not up or the object
    // cannot be registered. A name already owned by another player gets ".instance<pid>" added.
    static std::unique_ptr<TMprisService> Start(QDBusConnection connection, TPlayerRemote& remote,
                                                TRemoteStateSource& source, QStringList mimeTypes);
    ~TMprisService() override;

    // The name it owns on the bus.
    QString Name() const { return FName; }
    const QStringList& MimeTypes() const { return FMimeTypes; }

    // The player's state now, and as the bus should see each property of it.
    TRemoteState State() const { return FSource.State(); }
    static QVariant PropertyValue(const TRemoteState& state, TRemoteProperty property);
    static QString PropertyName(TRemoteProperty property);
    static QVariantMap Metadata(const TRemoteState& state);

    // Runs command on a later turn of the event loop, then looks for changes.
    void Queue(std::function<void(TPlayerRemote&)> command);

private:
    TMprisService(QDBusConnection connection, TPlayerRemote& remote, TRemoteStateSource& source,
                  QStringList mimeTypes);
    void NoteChange();
    void Publish();

    QDBusConnection FConnection;
    TPlayerRemote& FRemote;
    TRemoteStateSource& FSource;
    QStringList FMimeTypes;
    QString FName;
    TMprisPlayerAdaptor* FPlayer = nullptr;
    TRemoteState FPublished;
    bool FPublishPending = false;
};
