// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/remote/RemoteState.h"

#include "core/fs/FileUriPath.h"

#include <QByteArray>
#include <QMimeDatabase>

#include <algorithm>
#include <charconv>

namespace {

// Compares two snapshots of the player to find what to announce, and turns entries, paths and file
// extensions into the forms the desktop exchanges. RemoteDiff lists the changed properties, with
// SameTrack deciding for the metadata, and reports a move in position apart from them when Jumped
// finds one. RemoteTrackId and RemoteTrackSerial undo each other through the shared prefix, serial
// 0 included. No state is kept between calls.
const std::string TrackPrefix = "/org/kestrova/Kestrova/Track/";
const std::string NoTrack = "/org/mpris/MediaPlayer2/TrackList/NoTrack";

// Compares what names and describes the entry. Position and clock are left out: they differ
// between snapshots during play and would announce the metadata each time.
bool SameTrack(const TRemoteState& a, const TRemoteState& b) {
    return a.Serial == b.Serial && a.Caption == b.Caption && a.Path == b.Path &&
           a.LengthMs == b.LengthMs && a.Title == b.Title && a.Artist == b.Artist &&
           a.Album == b.Album && a.AlbumArtist == b.AlbumArtist && a.TrackNumber == b.TrackNumber &&
           a.TagLengthMs == b.TagLengthMs;
}

// Whether the position moved other than the clock let it: while either snapshot plays it may
// have advanced by at most the time between them, otherwise it must have stayed.
bool Jumped(const TRemoteState& before, const TRemoteState& after) {
    // A counted move is a jump even when it is too short for the tolerance to show it.
    if (after.Jumps != before.Jumps)
        return true;
    const bool moving =
        before.Status == TRemoteStatus::Playing || after.Status == TRemoteStatus::Playing;
    const std::int64_t elapsed =
        moving ? std::max<std::int64_t>(0, after.ClockMs - before.ClockMs) : 0;
    // From position 10000 with 2000 ms elapsed, 9500 to 12500 is no jump while playing, and 9500
    // to 10500 otherwise. The lower bound leaves the elapsed time out, as play may have begun or
    // ended anywhere between the snapshots.
    return after.PositionMs < before.PositionMs - RemoteJumpToleranceMs ||
           after.PositionMs > before.PositionMs + elapsed + RemoteJumpToleranceMs;
}

} // namespace

TRemoteChanges RemoteDiff(const TRemoteState& before, const TRemoteState& after) {
    TRemoteChanges changes;
    const auto note = [&changes](bool changed, TRemoteProperty property) {
        if (changed)
            changes.Properties.push_back(property);
    };
    note(before.Status != after.Status, TRemoteProperty::PlaybackStatus);
    note(before.Loop != after.Loop, TRemoteProperty::LoopStatus);
    note(before.Shuffle != after.Shuffle, TRemoteProperty::Shuffle);
    note(!SameTrack(before, after), TRemoteProperty::Metadata);
    // Optionals differ when just one holds a value, so gaining or losing a volume is noted too.
    note(before.Volume != after.Volume, TRemoteProperty::Volume);
    note(before.CanPlay != after.CanPlay, TRemoteProperty::CanPlay);
    note(before.CanPause != after.CanPause, TRemoteProperty::CanPause);
    note(before.CanGoNext != after.CanGoNext, TRemoteProperty::CanGoNext);
    note(before.CanGoPrevious != after.CanGoPrevious, TRemoteProperty::CanGoPrevious);
    note(before.CanSeek != after.CanSeek, TRemoteProperty::CanSeek);
    // A new entry starting at its beginning is no jump; the same entry moving unexpectedly is.
    if (after.Serial != 0 && after.Serial == before.Serial && after.Path == before.Path &&
        Jumped(before, after))
        changes.SeekedToMs = after.PositionMs;
    return changes;
}

TRemoteStatus RemoteStatusOf(TMPModes mode, std::int64_t positionMs, std::int64_t lengthMs) {
    if (mode == mpPlaying)
        return TRemoteStatus::Playing;
    // At 3000 of 5000 this gives Paused, at 5000 Stopped. A length of 0 cannot give Paused, since
    // no position lies between the two bounds.
    if (mode != mpNotReady && positionMs > 0 && positionMs < lengthMs)
        return TRemoteStatus::Paused;
    return TRemoteStatus::Stopped;
}

std::string RemoteTrackId(std::uint64_t serial) {
    return serial == 0 ? NoTrack : TrackPrefix + std::to_string(serial);
}

std::uint64_t RemoteTrackSerial(const std::string& trackId) {
    // The bare prefix is refused as well, so at least one character is left to parse.
    if (trackId.size() <= TrackPrefix.size() || trackId.compare(0, TrackPrefix.size(), TrackPrefix))
        return 0;
    const char* first = trackId.data() + TrackPrefix.size();
    const char* last = trackId.data() + trackId.size();
    std::uint64_t serial = 0;
    const auto [end, error] = std::from_chars(first, last, serial);
    // The number must run to the end of the id: "12x" stops early and a value too large for 64
    // bits sets error, and both give 0.
    return error == std::errc() && end == last ? serial : 0;
}

std::string FileUriOfPath(const std::string& absolutePath) {
    const QByteArray encoded =
        QByteArray::fromStdString(absolutePath).toPercentEncoding(QByteArrayLiteral("/"));
    return "file://" + encoded.toStdString();
}

std::optional<std::string> PathOfFileUri(const std::string& uri) {
    return LocalPathOfFileUri(uri);
}

std::string AbsoluteArgument(const std::string& argument, const std::string& workingFolder) {
    if (!argument.empty() && argument.front() == '/')
        return argument;
    if (!workingFolder.empty() && workingFolder.back() == '/')
        return workingFolder + argument;
    // An empty argument gives the folder with a slash after it; "." and ".." stay as they are.
    return workingFolder + "/" + argument;
}

std::vector<std::string> MimeTypesOfExtensions(const std::vector<std::string>& extensions) {
    const QMimeDatabase database;
    std::vector<std::string> types;
    for (const std::string& extension : extensions) {
        const QString probe = QStringLiteral("probe.") + QString::fromStdString(extension);
        for (const QMimeType& type : database.mimeTypesForFileName(probe)) {
            const std::string name = type.name().toStdString();
            // An extension the filter shares with other kinds of file (".la" is also a libtool
            // archive) must not make the program the desktop's choice for those.
            const bool media = name.rfind("audio/", 0) == 0 || name.rfind("video/", 0) == 0;
            if (media && std::find(types.begin(), types.end(), name) == types.end())
                types.push_back(name);
        }
    }
    return types;
}
