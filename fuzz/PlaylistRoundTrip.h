// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What every fuzz target of another player's playlist format checks: reading arbitrary bytes
// never crashes, and writing the entries read and reading them again gives the same paths and
// the captions as the writer may hold them.
#include "core/formats/ForeignPlaylistFormats.h"
#include "core/formats/PlaylistEntryPath.h"

#include <cstdint>
#include <cstdlib>

inline void CheckPlaylistRoundTrip(TPlaylistKind kind, const std::uint8_t* data, std::size_t size) {
    const std::string folder = "/lists/";
    const TPlaylistRead read =
        ReadPlaylistText(kind, std::string_view(reinterpret_cast<const char*>(data), size), folder);
    TPlaylistPairs pairs;
    for (const TPlaylistEntry& entry : read.Entries)
        pairs.emplace_back(entry.Caption, entry.Path);
    const TPlaylistRead back = ReadPlaylistText(kind, PlaylistText(kind, pairs, folder), folder);
    if (back.Skipped != 0 || back.Entries.size() != pairs.size())
        std::abort();
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        std::string caption = CaptionText(pairs[i].first);
        if (kind == TPlaylistKind::Pls)
            caption = std::string(TrimBlanks(caption));
        if (back.Entries[i].Path != pairs[i].second || back.Entries[i].Caption != caption)
            std::abort();
    }
}
