// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dbus/InstanceGate.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QTimer>

// Settles which of several started processes is the player and carries the requests of the others
// to it. A start calls Claim first; a Primary then calls Serve, a Secondary calls HandOver, whose
// D-Bus call arrives at the owner's TApplicationAdaptor and from there at Request. Requests wait
// in FWaiting until Serve has set FRemote, and Deliver then runs each on a later turn of the event
// loop. The adaptor made here is a child of the gate, so it is exported and deleted with it.
TInstanceGate::TInstanceGate(QDBusConnection connection) : FConnection(std::move(connection)) {
    new TApplicationAdaptor(this);
}

// The name goes before the object, the reverse of Claim, so the object answers for as long as the
// name is owned. A Secondary has registered the object but not the name, hence two separate flags.
TInstanceGate::~TInstanceGate() {
    if (FOwner)
        FConnection.interface()->unregisterService(BusName);
    if (FRegistered)
        FConnection.unregisterObject(ObjectPath);
}

TInstanceGate::TClaim TInstanceGate::Claim() {
    if (!FConnection.isConnected())
        return TClaim::NoBus;
    // A repeated Claim keeps the first registration, since registering a second time at an
    // occupied path fails.
    if (!FRegistered)
        FRegistered = FConnection.registerObject(ObjectPath, this, QDBusConnection::ExportAdaptors);
    if (!FRegistered)
        return TClaim::NoBus;
    // Not queued and not replaceable: of any number of starts at once exactly one gets it.
    const auto reply = FConnection.interface()->registerService(
        BusName, QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid())
        return TClaim::NoBus;
    if (reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        FOwner = true;
        return TClaim::Primary;
    }
    return TClaim::Secondary;
}

// Blocks until the owner replies; an error or a timeout is not a ReplyMessage and gives false. The
// owner replies once Request has stored or queued the work, so true does not mean that the files
// are open yet.
bool TInstanceGate::HandOver(const std::vector<std::string>& paths, const QVariantMap& platformData,
                             int timeoutMs) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        BusName, ObjectPath, QStringLiteral("org.freedesktop.Application"),
        paths.empty() ? QStringLiteral("Activate") : QStringLiteral("Open"));
    if (!paths.empty()) {
        QStringList uris;
        for (const std::string& path : paths)
            uris << QString::fromStdString(FileUriOfPath(path));
        call << uris;
    }
    // The last argument of both methods: Activate(platformData), Open(uris, platformData).
    call << platformData;
    return FConnection.call(call, QDBus::Block, timeoutMs).type() == QDBusMessage::ReplyMessage;
}

// Only a pointer to remote is kept and queued deliveries use it later, so remote must still exist
// when they run.
void TInstanceGate::Serve(TPlayerRemote& remote) {
    FRemote = &remote;
    auto waiting = std::move(FWaiting);
    FWaiting.clear();
    for (auto& [paths, platformData] : waiting)
        Deliver(paths, platformData);
}

void TInstanceGate::Request(std::vector<std::string> paths, const QVariantMap& platformData) {
    if (!FRemote) {
        FWaiting.emplace_back(std::move(paths), platformData);
        return;
    }
    Deliver(paths, platformData);
}

// Queued calls run in the order they were made, so each start's files stay together and in order.
void TInstanceGate::Deliver(const std::vector<std::string>& paths,
                            const QVariantMap& platformData) {
    // paths and platformData are captured by value because the caller's are gone by the time this
    // runs. With this as context, the call is dropped if the gate is destroyed first.
    QTimer::singleShot(0, this, [this, paths, platformData] {
        // The launcher's ids let the desktop bring this window forward for the click that
        // started the other process.
        const QByteArray startupId =
            platformData.value(QStringLiteral("desktop-startup-id")).toString().toUtf8();
        const QByteArray token =
            platformData.value(QStringLiteral("activation-token")).toString().toUtf8();
        if (!startupId.isEmpty())
            qputenv("DESKTOP_STARTUP_ID", startupId);
        if (!token.isEmpty())
            qputenv("XDG_ACTIVATION_TOKEN", token);
        if (!paths.empty())
            FRemote->OpenFiles(paths);
        FRemote->Raise();
    });
}

TApplicationAdaptor::TApplicationAdaptor(TInstanceGate* gate)
    : QDBusAbstractAdaptor(gate), FGate(*gate) {}

void TApplicationAdaptor::Activate(const QVariantMap& platformData) {
    FGate.Request({}, platformData);
}

// When no URI yields a path, the request has no files and only brings the window forward.
void TApplicationAdaptor::Open(const QStringList& uris, const QVariantMap& platformData) {
    std::vector<std::string> paths;
    for (const QString& uri : uris)
        if (std::optional<std::string> path = PathOfFileUri(uri.toStdString()))
            paths.push_back(std::move(*path));
    FGate.Request(std::move(paths), platformData);
}

void TApplicationAdaptor::ActivateAction(const QString&, const QVariantList&,
                                         const QVariantMap& platformData) {
    FGate.Request({}, platformData);
}
