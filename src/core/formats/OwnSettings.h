// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/fs/ConfigFolder.h"

#include <QString>
#include <QVariant>

#include <map>
#include <optional>
#include <string>

// The program's own settings: what the 40-line settings file has no line for. They live in an
// INI file of their own beside it, read once and written in one place. Each setting is one key
// declared below with its default; a feature adds its keys there and reads them through Value.

inline constexpr const char* OwnSettingsFileName = "/Kestrova.conf";

// A key and the value it has when the file has none, or one that is not of the key's kind.
struct TOwnFlag {
    const char* Name;
    bool Default;
};
// A whole number; a stored number outside Min .. Max reads as the default.
struct TOwnNumber {
    const char* Name;
    int Default;
    int Min;
    int Max;
};
struct TOwnText {
    const char* Name;
    const char* Default;
};

namespace OwnKeys {
// Whether a start brings back the last run's playlist and row instead of the default playlist.
inline constexpr TOwnFlag RestoreSession{"Session/Restore", false};

// Listening: gapless changes, the volume control's position (0 .. 100), and ReplayGain's mode
// ("Off", "Track", "Album" or "Auto"), pre-amp and gain of untagged files in whole dB.
inline constexpr TOwnFlag Gapless{"Playback/Gapless", true};
inline constexpr TOwnNumber Volume{"Playback/Volume", 100, 0, 100};
inline constexpr TOwnText ReplayGainMode{"ReplayGain/Mode", "Off"};
inline constexpr TOwnNumber ReplayGainPreAmpDb{"ReplayGain/PreAmpDb", 0, -20, 20};
inline constexpr TOwnNumber ReplayGainFallbackDb{"ReplayGain/FallbackDb", 0, -20, 20};
// How far Volume Up and Volume Down move the volume, in points of 100.
inline constexpr TOwnNumber VolumeStep{"Playback/VolumeStep", 5, 1, 50};

// Habits a listener may bring from other players, each off until chosen: the playlist follows
// the playing entry, Space and Enter play, a right click on a row gives the row's menu,
// Previous while shuffled goes back through what played, and notes for a newcomer at start.
inline constexpr TOwnFlag FollowPlaying{"Habits/FollowPlaying", false};
inline constexpr TOwnFlag PlayKeys{"Habits/PlayKeys", false};
inline constexpr TOwnFlag RowMenu{"Habits/RowMenu", false};
inline constexpr TOwnFlag ShuffleHistory{"Habits/ShuffleHistory", false};
inline constexpr TOwnFlag FirstRunNotes{"Habits/FirstRunNotes", false};

// Tags: the tag columns the detailed style shows (field names joined by ","), and whether the
// status panel shows the time display.
inline constexpr TOwnText TagColumns{"Tags/Columns", ""};
inline constexpr TOwnFlag TimeDisplay{"Tags/TimeDisplay", false};
} // namespace OwnKeys

// GUI thread only (or any one thread): it is not shared.
class TOwnSettings {
public:
    // Reads the file in folder, if there is one. A file that is not a regular file (a FIFO, a
    // folder) is not opened, so nothing blocks; its values read as the defaults and ReadError()
    // says why. Never throws.
    explicit TOwnSettings(const TConfigFolder& folder);

    // The file's path.
    const std::string& Path() const { return FPath; }
    // Why the file could not be read (a text for the user), or empty when it was read or absent.
    const QString& ReadError() const { return FReadError; }

    // The stored value of the key, or its default when the file has none or one of another kind
    // ("true"/"false"/"1"/"0" for flags, case ignored; a decimal number in range for numbers).
    bool Value(const TOwnFlag& key) const;
    int Value(const TOwnNumber& key) const;
    QString Value(const TOwnText& key) const;

    // Sets a value to be written by the next Save; Value reads it back at once.
    void SetValue(const TOwnFlag& key, bool value);
    void SetValue(const TOwnNumber& key, int value);
    void SetValue(const TOwnText& key, const QString& value);

    // Whether a value was set since the last Save.
    bool Modified() const { return !FChanged.empty(); }
    // The one writer: writes the values set since the last save into the file, atomically,
    // keeping the keys it holds that this program does not know. Does nothing when nothing was
    // set. A failure raises EFCreateError ("Cannot create file %s") and keeps the values set,
    // so a later Save tries again.
    void Save();

private:
    std::optional<QVariant> Stored(const char* name) const;

    TConfigFolder FFolder;
    std::string FPath;
    QString FReadError;
    std::map<QString, QVariant> FRead;
    std::map<QString, QVariant> FChanged;
};
