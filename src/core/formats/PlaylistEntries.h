// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

// What the readers of other players' playlist formats give: each entry's file, as a path in
// bytes, and the caption the file offered for it (empty when it offered none, so the entry keeps
// the display name that adding the file gave it).
struct TPlaylistEntry {
    std::string Caption;
    std::string Path;
    int LengthSec = -1; // as the file states it; -1 when unknown

    bool operator==(const TPlaylistEntry&) const = default;
};

struct TPlaylistRead {
    std::vector<TPlaylistEntry> Entries;
    // References that named no local file (another URL scheme, a drive letter, a malformed
    // line) and the parts of a damaged file that could not be read: each counts as a file that
    // failed to load.
    int Skipped = 0;
};

// Takes each entry a reader reads, in the file's order, as soon as it is read; the entry's
// texts are the sink's to move from.
using TPlaylistEntrySink = std::function<void(TPlaylistEntry& entry)>;

// What the writers take: the playlist's (caption, path) pairs in row order.
using TPlaylistPairs = std::vector<std::pair<std::string, std::string>>;
