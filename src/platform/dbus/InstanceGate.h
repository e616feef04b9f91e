// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/remote/PlayerRemote.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <string>
#include <vector>

// One player per session: the first start owns the bus name org.kestrova.Kestrova and serves
// org.freedesktop.Application at /org/kestrova/Kestrova; a later start hands its files to it and
// ends. The bus gives the name to exactly one owner and takes it back when that process dies, so
// no lock is ever left behind. GUI thread only.
class TInstanceGate : public QObject {
    Q_OBJECT
public:
    static inline const QString BusName = QStringLiteral("org.kestrova.Kestrova");
    static inline const QString ObjectPath = QStringLiteral("/org/kestrova/Kestrova");

    enum class TClaim { Primary, Secondary, NoBus };

    explicit TInstanceGate(QDBusConnection connection);
    ~TInstanceGate() override;

    // Tries to own the name, answering on the object first. NoBus when there is no session bus
    // to ask (then each start is a player of its own).
    TClaim Claim();

    // For a later start: asks the owner to open the files (absolute paths, bytes as they are), or
    // to come forward when there are none, passing on the launcher's activation ids. Returns
    // whether the owner accepted; waits at most timeoutMs.
    bool HandOver(const std::vector<std::string>& paths, const QVariantMap& platformData,
                  int timeoutMs = 25000);

    // For the owner: from now on requests go to remote; those that came before go now, in order.
    // Each request runs on a later turn of the event loop, never inside the caller's call.
    void Serve(TPlayerRemote& remote);

    // Called by the adaptor: the files to open (none only comes forward) and the launcher's ids.
    void Request(std::vector<std::string> paths, const QVariantMap& platformData);

private:
    void Deliver(const std::vector<std::string>& paths, const QVariantMap& platformData);

    QDBusConnection FConnection;
    bool FRegistered = false;
    bool FOwner = false;
    TPlayerRemote* FRemote = nullptr;
    std::vector<std::pair<std::vector<std::string>, QVariantMap>> FWaiting;
};

// org.freedesktop.Application, as launchers and `gapplication` call it.
class TApplicationAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    explicit TApplicationAdaptor(TInstanceGate* gate);

public Q_SLOTS:
    // Comes forward.
    void Activate(const QVariantMap& platformData);
    // Hands the local files of uris to the player's OpenFiles, in their order, and comes
    // forward; other URIs are left out.
    void Open(const QStringList& uris, const QVariantMap& platformData);
    // The program has no actions of its own; it only comes forward.
    void ActivateAction(const QString& name, const QVariantList& parameter,
                        const QVariantMap& platformData);

private:
    TInstanceGate& FGate;
};
