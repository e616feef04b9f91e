// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/media/MediaDevice.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the desktop's media controls see of the player: a plain snapshot taken from the window,
// compared with the one published before to find what to announce.

enum class TRemoteStatus { Stopped, Paused, Playing };

struct TRemoteState {
    TRemoteStatus Status = TRemoteStatus::Stopped;
    bool Loop = false;
    bool Shuffle = false;
    bool CanPlay = false;
    bool CanPause = false;
    bool CanGoNext = false;
    bool CanGoPrevious = false;
    bool CanSeek = false;
    // The open entry's row; 0 while nothing is open.
    std::uint64_t Serial = 0;
    std::string Caption;
    std::string Path;
    std::int64_t LengthMs = 0;
    // What the open entry's tags say, where they are known: empty texts and 0 where not.
    std::string Title;
    std::string Artist;
    std::string Album;
    std::string AlbumArtist;
    int TrackNumber = 0;
    std::int64_t TagLengthMs = 0;
    // Only where the player has a volume of its own, 0 .. 1.
    std::optional<double> Volume;
    std::int64_t PositionMs = 0;
    // A steady clock's reading, in milliseconds, when PositionMs was read.
    std::int64_t ClockMs = 0;
    // Counts the moves within an entry the program itself made (a seek by any means).
    std::uint64_t Jumps = 0;
};

// The properties that can change; Position is never among them, its jumps are told apart.
enum class TRemoteProperty {
    PlaybackStatus,
    LoopStatus,
    Shuffle,
    Metadata,
    Volume,
    CanPlay,
    CanPause,
    CanGoNext,
    CanGoPrevious,
    CanSeek,
};

struct TRemoteChanges {
    // In the order of TRemoteProperty, each at most once.
    std::vector<TRemoteProperty> Properties;
    // Where the entry now is when it jumped (a seek, or a restart of the same entry).
    std::optional<std::int64_t> SeekedToMs;

    bool Empty() const { return Properties.empty() && !SeekedToMs; }
};

// How far a position may stray from where the clock says it should be before it counts as a jump:
// wide enough for the time between reading the position and reading the clock.
inline constexpr std::int64_t RemoteJumpToleranceMs = 500;

// What changed between two snapshots, the second taken after the first.
TRemoteChanges RemoteDiff(const TRemoteState& before, const TRemoteState& after);

// Playing while the device plays; Paused while an entry is open and stopped between its start and
// its end; Stopped otherwise (nothing open, at the start, or at the end).
TRemoteStatus RemoteStatusOf(TMPModes mode, std::int64_t positionMs, std::int64_t lengthMs);

// The D-Bus object path naming the entry with this serial: only digits follow the prefix, so it
// is always a valid path; serial 0 is the standard path for no track.
std::string RemoteTrackId(std::uint64_t serial);
// The serial a track id names, or 0 when it names none of ours.
std::uint64_t RemoteTrackSerial(const std::string& trackId);

// A file URI of the path's bytes as they are: everything but unreserved bytes and "/" is
// percent-encoded, so spaces, "#", "%" and bytes that are not UTF-8 survive the trip.
std::string FileUriOfPath(const std::string& absolutePath);
// The path bytes of a local file URI ("file:///..." or "file://localhost/..."), decoded byte for
// byte; nullopt for any other URI and for a path LocalPathOfFileUri refuses (a NUL in it).
std::optional<std::string> PathOfFileUri(const std::string& uri);
// An argument of the command line made absolute against the folder it was given in, bytes kept.
std::string AbsoluteArgument(const std::string& argument, const std::string& workingFolder);

// The audio and video MIME types the shared database gives to files with these extensions
// ("wav" ...), each once, in the extensions' order; other types and unknown extensions are left
// out.
std::vector<std::string> MimeTypesOfExtensions(const std::vector<std::string>& extensions);
