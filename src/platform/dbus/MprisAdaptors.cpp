// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dbus/MprisAdaptors.h"

#include "platform/dbus/MprisService.h"

// Translates the calls of the two MPRIS interfaces into calls on the player. Playback properties
// are read from FService.State(), fetched anew for each read. Commands and property writes are
// wrapped in a lambda for TMprisService::Queue, which runs them on a later turn of the event loop
// and then looks for changes to announce. Times are converted here, since the bus uses
// microseconds and the player milliseconds.
TMprisRootAdaptor::TMprisRootAdaptor(TMprisService* service)
    : QDBusAbstractAdaptor(service), FService(*service) {}

QStringList TMprisRootAdaptor::SupportedMimeTypes() const {
    return FService.MimeTypes();
}

void TMprisRootAdaptor::Raise() {
    FService.Queue([](TPlayerRemote& remote) { remote.Raise(); });
}

void TMprisRootAdaptor::Quit() {
    FService.Queue([](TPlayerRemote& remote) { remote.Quit(); });
}

TMprisPlayerAdaptor::TMprisPlayerAdaptor(TMprisService* service)
    : QDBusAbstractAdaptor(service), FService(*service) {}

QString TMprisPlayerAdaptor::PlaybackStatus() const {
    return TMprisService::PropertyValue(FService.State(), TRemoteProperty::PlaybackStatus)
        .toString();
}

QString TMprisPlayerAdaptor::LoopStatus() const {
    return TMprisService::PropertyValue(FService.State(), TRemoteProperty::LoopStatus).toString();
}

void TMprisPlayerAdaptor::SetLoopStatus(const QString& status) {
    // The comparison is case-sensitive, and any other text returns before a command is queued.
    if (status != QLatin1String("None") && status != QLatin1String("Playlist"))
        return;
    const bool on = status == QLatin1String("Playlist");
    FService.Queue([on](TPlayerRemote& remote) { remote.SetLoop(on); });
}

bool TMprisPlayerAdaptor::Shuffle() const {
    return FService.State().Shuffle;
}

void TMprisPlayerAdaptor::SetShuffle(bool on) {
    FService.Queue([on](TPlayerRemote& remote) { remote.SetShuffle(on); });
}

QVariantMap TMprisPlayerAdaptor::Metadata() const {
    return TMprisService::Metadata(FService.State());
}

// A state without a volume reads as 1.0, the same value that PropertyValue puts in the change
// signal.
double TMprisPlayerAdaptor::Volume() const {
    return FService.State().Volume.value_or(1.0);
}

void TMprisPlayerAdaptor::SetVolume(double volume) {
    FService.Queue([volume](TPlayerRemote& remote) { remote.SetVolume(volume); });
}

// Widened to 64 bits before multiplying: 3600000 ms becomes 3600000000, which 32 signed bits
// cannot hold.
qlonglong TMprisPlayerAdaptor::Position() const {
    return qlonglong{FService.State().PositionMs} * 1000;
}

bool TMprisPlayerAdaptor::CanGoNext() const {
    return FService.State().CanGoNext;
}

bool TMprisPlayerAdaptor::CanGoPrevious() const {
    return FService.State().CanGoPrevious;
}

bool TMprisPlayerAdaptor::CanPlay() const {
    return FService.State().CanPlay;
}

bool TMprisPlayerAdaptor::CanPause() const {
    return FService.State().CanPause;
}

bool TMprisPlayerAdaptor::CanSeek() const {
    return FService.State().CanSeek;
}

void TMprisPlayerAdaptor::Next() {
    FService.Queue([](TPlayerRemote& remote) { remote.Next(); });
}

void TMprisPlayerAdaptor::Previous() {
    FService.Queue([](TPlayerRemote& remote) { remote.Previous(); });
}

void TMprisPlayerAdaptor::Pause() {
    FService.Queue([](TPlayerRemote& remote) { remote.Pause(); });
}

void TMprisPlayerAdaptor::PlayPause() {
    FService.Queue([](TPlayerRemote& remote) { remote.PlayPause(); });
}

void TMprisPlayerAdaptor::Stop() {
    FService.Queue([](TPlayerRemote& remote) { remote.Stop(); });
}

void TMprisPlayerAdaptor::Play() {
    FService.Queue([](TPlayerRemote& remote) { remote.Play(); });
}

// The division drops the fraction toward zero: 1999 becomes 1 ms, -1999 becomes -1 ms, and
// anything shorter than a millisecond becomes 0.
void TMprisPlayerAdaptor::Seek(qlonglong offset) {
    const std::int64_t offsetMs = offset / 1000;
    FService.Queue([offsetMs](TPlayerRemote& remote) { remote.SeekBy(offsetMs); });
}

// Rounds a positive position up: 2500 becomes 3 ms, and 180000001 becomes 180001 ms, still past a
// length of 180000 ms. A negative one is cut toward zero, so -1500 becomes -1. The serial travels
// with the position because another entry may be open by the time the command runs; serial 0
// stands for no entry and moves nothing.
void TMprisPlayerAdaptor::SetPosition(const QDBusObjectPath& trackId, qlonglong position) {
    const std::uint64_t serial = RemoteTrackSerial(trackId.path().toStdString());
    // Up to the next millisecond, so a position even a microsecond past the length stays past
    // it: the length is whole milliseconds, and the end itself now ends the entry.
    const std::int64_t positionMs = position > 0 ? (position + 999) / 1000 : position / 1000;
    FService.Queue([serial, positionMs](TPlayerRemote& remote) {
        if (serial != 0)
            remote.SetPosition(serial, positionMs);
    });
}

// Only local files: a playlist entry is a path, never something fetched.
void TMprisPlayerAdaptor::OpenUri(const QString& uri) {
    const std::optional<std::string> path = PathOfFileUri(uri.toStdString());
    if (!path)
        return;
    // The path is copied into the lambda, as the local one is gone before the command runs.
    FService.Queue([path = *path](TPlayerRemote& remote) { remote.OpenFiles({path}); });
}
