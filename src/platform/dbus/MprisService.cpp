// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dbus/MprisService.h"

#include "platform/dbus/MprisAdaptors.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QTimer>

#include <unistd.h>

namespace {

// Puts the player on the bus and announces its changes. Start registers the object and then a
// name; the constructor creates the adaptors and connects the state source to NoteChange. Commands
// come in through Queue, run on a later turn and end in NoteChange as well. NoteChange schedules
// one Publish, which compares the current state with FPublished, the state last announced, and
// sends only the differences. PropertyValue and Metadata shape the state for the bus, both for
// signals and for the adaptors' reads.
QString StatusName(TRemoteStatus status) {
    switch (status) {
    case TRemoteStatus::Playing:
        return QStringLiteral("Playing");
    case TRemoteStatus::Paused:
        return QStringLiteral("Paused");
    case TRemoteStatus::Stopped:
        break;
    }
    return QStringLiteral("Stopped");
}

} // namespace

// Each return of null after the service is created also destroys it, and its destructor detaches
// it from the source again.
std::unique_ptr<TMprisService> TMprisService::Start(QDBusConnection connection,
                                                    TPlayerRemote& remote,
                                                    TRemoteStateSource& source,
                                                    QStringList mimeTypes) {
    if (!connection.isConnected())
        return nullptr;
    std::unique_ptr<TMprisService> service(
        new TMprisService(connection, remote, source, std::move(mimeTypes)));
    // The object first, so that whoever sees the name appear finds it answering.
    if (!connection.registerObject(ObjectPath, service.get(), QDBusConnection::ExportAdaptors))
        return nullptr;
    QDBusConnectionInterface* bus = connection.interface();
    const QString instance = BusName + QStringLiteral(".instance") + QString::number(getpid());
    // The plain name is tried first. If it is taken, process 1234 asks for
    // org.mpris.MediaPlayer2.kestrova.instance1234; if that fails too, the result is null.
    for (const QString& name : {BusName, instance}) {
        // Without queueing, a taken name is refused at once and the loop can go on to the next
        // one.
        const auto reply = bus->registerService(name, QDBusConnectionInterface::DontQueueService,
                                                QDBusConnectionInterface::DontAllowReplacement);
        if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
            // Set only once the bus has granted the name, as the destructor gives back whatever
            // FName holds.
            service->FName = name;
            return service;
        }
    }
    connection.unregisterObject(ObjectPath);
    return nullptr;
}

TMprisService::TMprisService(QDBusConnection connection, TPlayerRemote& remote,
                             TRemoteStateSource& source, QStringList mimeTypes)
    : FConnection(std::move(connection)), FRemote(remote), FSource(source),
      FMimeTypes(std::move(mimeTypes)) {
    // Both adaptors must exist before Start registers the object, because ExportAdaptors exports
    // those found among its children.
    new TMprisRootAdaptor(this);
    FPlayer = new TMprisPlayerAdaptor(this);
    // The starting state is the baseline and is not announced; clients get it by reading the
    // properties.
    FPublished = FSource.State();
    // The callback holds this, so the destructor has to remove it.
    FSource.OnStateMayHaveChanged([this] { NoteChange(); });
}

// The callback goes first, so that the source cannot call into a service that is being destroyed.
// Then the name goes before the object, the reverse of Start. FName is empty when Start got no
// name.
TMprisService::~TMprisService() {
    FSource.OnStateMayHaveChanged({});
    if (!FName.isEmpty())
        FConnection.interface()->unregisterService(FName);
    FConnection.unregisterObject(ObjectPath);
}

// The command runs after the caller has returned, so it must hold its values itself and not refer
// to the caller's locals. It is dropped if the service is destroyed before its turn. The
// NoteChange afterwards covers commands whose effect the source does not report; if it does report
// it, FPublishPending merges the two.
void TMprisService::Queue(std::function<void(TPlayerRemote&)> command) {
    QTimer::singleShot(0, this, [this, command = std::move(command)] {
        command(FRemote);
        NoteChange();
    });
}

// Any number of calls before the timer fires lead to a single Publish.
void TMprisService::NoteChange() {
    if (FPublishPending)
        return;
    FPublishPending = true;
    QTimer::singleShot(0, this, [this] { Publish(); });
}

// Whatever happened during the turn is announced as one change, so a Next that closes one entry
// and opens another never shows the desktop the empty state between them.
void TMprisService::Publish() {
    // Cleared before the state is read, so a change reported from here on schedules another
    // Publish and is not lost.
    FPublishPending = false;
    const TRemoteState now = FSource.State();
    const TRemoteChanges changes = RemoteDiff(FPublished, now);
    // Replaced even when no property differs, so that the next comparison starts from this state.
    FPublished = now;
    if (!changes.Properties.empty()) {
        QVariantMap changed;
        for (TRemoteProperty property : changes.Properties)
            changed.insert(PropertyName(property), PropertyValue(now, property));
        QDBusMessage signal = QDBusMessage::createSignal(
            ObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("PropertiesChanged"));
        // The empty list is for properties announced without a value; here each changed one is
        // sent with its value.
        signal << PlayerInterface << changed << QStringList();
        FConnection.send(signal);
    }
    // Sent after the properties, so a client learns of a new entry before the position in it.
    // 90000 ms goes out as 90000000.
    if (changes.SeekedToMs)
        Q_EMIT FPlayer->Seeked(qlonglong{*changes.SeekedToMs} * 1000);
}

// The names must match the Q_PROPERTY names of TMprisPlayerAdaptor exactly, as clients match the
// signal's keys to them.
QString TMprisService::PropertyName(TRemoteProperty property) {
    switch (property) {
    case TRemoteProperty::PlaybackStatus:
        return QStringLiteral("PlaybackStatus");
    case TRemoteProperty::LoopStatus:
        return QStringLiteral("LoopStatus");
    case TRemoteProperty::Shuffle:
        return QStringLiteral("Shuffle");
    case TRemoteProperty::Metadata:
        return QStringLiteral("Metadata");
    case TRemoteProperty::Volume:
        return QStringLiteral("Volume");
    case TRemoteProperty::CanPlay:
        return QStringLiteral("CanPlay");
    case TRemoteProperty::CanPause:
        return QStringLiteral("CanPause");
    case TRemoteProperty::CanGoNext:
        return QStringLiteral("CanGoNext");
    case TRemoteProperty::CanGoPrevious:
        return QStringLiteral("CanGoPrevious");
    case TRemoteProperty::CanSeek:
        return QStringLiteral("CanSeek");
    }
    return {};
}

// The type in each QVariant decides the D-Bus type in the signal, so it must match the adaptor's
// property: string, bool, double or map.
QVariant TMprisService::PropertyValue(const TRemoteState& state, TRemoteProperty property) {
    switch (property) {
    case TRemoteProperty::PlaybackStatus:
        return StatusName(state.Status);
    case TRemoteProperty::LoopStatus:
        return state.Loop ? QStringLiteral("Playlist") : QStringLiteral("None");
    case TRemoteProperty::Shuffle:
        return state.Shuffle;
    case TRemoteProperty::Metadata:
        return Metadata(state);
    case TRemoteProperty::Volume:
        return state.Volume.value_or(1.0);
    case TRemoteProperty::CanPlay:
        return state.CanPlay;
    case TRemoteProperty::CanPause:
        return state.CanPause;
    case TRemoteProperty::CanGoNext:
        return state.CanGoNext;
    case TRemoteProperty::CanGoPrevious:
        return state.CanGoPrevious;
    case TRemoteProperty::CanSeek:
        return state.CanSeek;
    }
    return {};
}

QVariantMap TMprisService::Metadata(const TRemoteState& state) {
    QVariantMap metadata;
    metadata.insert(
        QStringLiteral("mpris:trackid"),
        QVariant::fromValue(QDBusObjectPath(QString::fromStdString(RemoteTrackId(state.Serial)))));
    // With no entry open the map holds the track id alone.
    if (state.Serial == 0)
        return metadata;
    // Microseconds, as a signed 64-bit number: an hour in milliseconds times 1000 overflows 32
    // bits.
    // The player's length once it has one, else what the tags say.
    const std::int64_t lengthMs = state.LengthMs > 0 ? state.LengthMs : state.TagLengthMs;
    metadata.insert(QStringLiteral("mpris:length"), qlonglong{lengthMs} * 1000);
    // The tags' title where the file has one, the entry's caption where it has none.
    metadata.insert(QStringLiteral("xesam:title"),
                    QString::fromStdString(state.Title.empty() ? state.Caption : state.Title));
    // The xesam fields for artists are lists of strings, so the single text is wrapped in a list
    // of one.
    const auto list = [](const std::string& text) {
        return QStringList{QString::fromStdString(text)};
    };
    // An empty tag leaves its key out, so that clients see it as unknown and not as an empty name.
    if (!state.Artist.empty())
        metadata.insert(QStringLiteral("xesam:artist"), list(state.Artist));
    if (!state.Album.empty())
        metadata.insert(QStringLiteral("xesam:album"), QString::fromStdString(state.Album));
    if (!state.AlbumArtist.empty())
        metadata.insert(QStringLiteral("xesam:albumArtist"), list(state.AlbumArtist));
    if (state.TrackNumber > 0)
        metadata.insert(QStringLiteral("xesam:trackNumber"), state.TrackNumber);
    metadata.insert(QStringLiteral("xesam:url"), QString::fromStdString(FileUriOfPath(state.Path)));
    return metadata;
}
