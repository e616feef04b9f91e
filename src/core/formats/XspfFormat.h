// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/formats/PlaylistEntries.h"

#include <string>
#include <string_view>

// XSPF playlists: XML, a <track> per entry in <trackList>, its file in <location> (a URI) and its
// caption in <title>.

// The entries of an XSPF text from a playlist in folder. A relative location is percent-decoded
// and taken from folder. A text that is not well-formed gives the tracks before the fault and
// counts one entry that failed (an empty text holds no entries).
TPlaylistRead ReadXspf(std::string_view text, std::string_view folder);
// The same entries handed to sink one by one as they are read; how many entries failed.
int ForEachXspfEntry(std::string_view text, std::string_view folder,
                     const TPlaylistEntrySink& sink);
// The entries as ForEachXspfEntry reads them, each Path the location as it stands, for
// ResolvePlaylistUri; how many tracks gave no location, and one more for a damaged text.
int ForEachXspfReference(std::string_view text, const TPlaylistEntrySink& sink);

// An XSPF text (UTF-8) with each path as an absolute, percent-encoded file:// URI.
std::string XspfFileText(const TPlaylistPairs& entries);
