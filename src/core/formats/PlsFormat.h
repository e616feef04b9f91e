// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/formats/PlaylistEntries.h"

#include <string>
#include <string_view>

// PLS playlists: an INI-style "[playlist]" section of "FileN=", "TitleN=" and "LengthN=" keys,
// with "NumberOfEntries=" and "Version=".

// The entries of a PLS text from a playlist in folder, in the order of their numbers. Keys count
// in any case and any order; the entries found decide, whatever NumberOfEntries says.
TPlaylistRead ReadPls(std::string_view text, std::string_view folder);
// The same entries handed to sink one by one, once the whole text is read (a later line may
// still name an entry's file); how many references named no local file.
int ForEachPlsEntry(std::string_view text, std::string_view folder, const TPlaylistEntrySink& sink);
// The entries as ForEachPlsEntry reads them, each Path the reference as it stands, for
// ResolvePlaylistEntry; every reference is handed on, so the count is 0.
int ForEachPlsReference(std::string_view text, const TPlaylistEntrySink& sink);

// A PLS text (Version=2, LF line ends, UTF-8) with each path absolute; a path that cannot stand as
// a line of text is written as a file:// URI.
std::string PlsFileText(const TPlaylistPairs& entries);
