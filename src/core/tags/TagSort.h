// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/media/MediaDevice.h"
#include "core/tags/TagRecord.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The rules of the tag columns and of what the tags decide: sort order, shown durations, the
// time display's text and ReplayGain's Auto mode.

// One row's value in a column: a number (track, disc, year, length in milliseconds) or a text;
// unknown where the row has no tags or the field is empty or 0.
struct TTagSortValue {
    bool Known = false;
    std::int64_t Number = 0;
    std::string Text;
};

// Whether a field's values are numbers (Track, Disc, Year, Length) rather than texts.
bool TagFieldIsNumber(TTagField field);

// A row's value for a field, from its record (null: no tags known).
TTagSortValue TagSortValueOf(const TTagStore& store, const TTagRecord* record, TTagField field);

// The order of rows by their values: order[i] is the index in values of the row that goes to
// place i. Numbers go by value, texts by the captions' collation (TCaptionCollation); known
// values come before unknown ones, which stay last in either direction; rows of equal value
// keep their order (stable) in either direction.
std::vector<int> TagSortOrder(const std::vector<TTagSortValue>& values, bool descending);

// A duration as a column shows it: m:ss below an hour, h:mm:ss from an hour on, rounded down to
// the second.
std::string TagDurationText(std::int64_t ms);

// The status panel's time display: "elapsed / total" of the playing entry (empty while nothing
// is open), then the playlist's total; a "+" follows the total while some entries' lengths are
// still unknown.
std::string TimeDisplayText(std::optional<std::int64_t> elapsedMs, std::int64_t entryMs,
                            std::int64_t playlistMs, bool playlistComplete);

// What ReplayGain's Auto mode plays with, from what the tags say of the entry that opens and of
// its neighbours in the playlist (null: not known or none): the album's gain when the order is
// not shuffled, the entry has an album gain and a neighbour is of the same album; the track's own
// otherwise. Where the entry's tags are not known yet, the order alone decides (in order: Album).
TReplayGainMode AutoGainMode(bool shuffled, const TTagStore& store, const TTagRecord* entry,
                             const TTagRecord* previous, const TTagRecord* next);
