// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/formats/PlaylistEntries.h"

#include <string>
#include <string_view>

// M3U and M3U8 playlists: an optional "#EXTM3U" first line, then one reference per line, each
// optionally after a "#EXTINF:<seconds>,<caption>" line; other lines that begin with "#" are
// comments.

// The entries of an M3U or M3U8 text from a playlist in folder. Lines keep their bytes, so a
// name that is not UTF-8 (as older .m3u files hold) still names its file.
TPlaylistRead ReadM3u(std::string_view text, std::string_view folder);
// The same entries handed to sink one by one as they are read; how many references named no
// local file (TPlaylistRead::Skipped).
int ForEachM3uEntry(std::string_view text, std::string_view folder, const TPlaylistEntrySink& sink);
// The entries as ForEachM3uEntry reads them, each Path the reference as it stands, for
// ResolvePlaylistEntry; every reference is handed on, so the count is 0.
int ForEachM3uReference(std::string_view text, const TPlaylistEntrySink& sink);

// An M3U8 text for a playlist in folder: UTF-8 without a byte-order mark, LF line ends, "#EXTM3U",
// an "#EXTINF" line with each caption, and each path relative when its file lies below folder.
// A path that cannot stand as a line of text is written as a file:// URI.
std::string M3uFileText(const TPlaylistPairs& entries, std::string_view folder);
