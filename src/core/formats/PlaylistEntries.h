// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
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

// The entries a reader hands to sink, each with its reference resolved by resolve (nothing:
// the reference names no local file, and counts in the result); how many references named none.
// The reader reads the text by the sink it is given; its own count comes on top.
int ResolvedEach(const std::function<int(const TPlaylistEntrySink&)>& read,
                 const std::function<std::optional<std::string>(std::string_view)>& resolve,
                 const TPlaylistEntrySink& sink);

// Every entry a streaming reader (ForEachM3uEntry and its kind) reads from text, gathered in
// the file's order, with the count of what named no file.
using TPlaylistEntryReader = int (*)(std::string_view text, std::string_view folder,
                                     const TPlaylistEntrySink& sink);
TPlaylistRead ReadEach(TPlaylistEntryReader reader, std::string_view text, std::string_view folder);

// What the writers take: the playlist's (caption, path) pairs in row order.
using TPlaylistPairs = std::vector<std::pair<std::string, std::string>>;
