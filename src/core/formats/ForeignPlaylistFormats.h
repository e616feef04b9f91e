// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/formats/PlaylistEntries.h"

#include <optional>
#include <string>
#include <string_view>

// Which format a playlist file is in, and the reader and writer of each format besides the
// program's own.

enum class TPlaylistKind { Mpl, M3u, M3u8, Pls, Xspf };

// The format a file name's extension names (compared without regard to case), or nothing for
// any other extension.
std::optional<TPlaylistKind> PlaylistKindOfExtension(std::string_view path);

// The format a playlist file is read in: the one its extension names, else the program's own.
TPlaylistKind PlaylistKindToRead(std::string_view path);

// The format of a file dialog's type filter: a filter of one pattern, "*.<ext>" or
// "Description (*.<ext>)", names the format of ext; any other filter names none.
std::optional<TPlaylistKind> PlaylistKindOfFilter(std::string_view filter);

// The format a playlist is saved in: the one the name's extension names, else the one of the
// type chosen in the dialog, else the program's own.
TPlaylistKind PlaylistKindToSave(std::string_view path, std::optional<TPlaylistKind> chosen);

// The entries of a playlist file's bytes in a format other than the program's own, for a
// playlist that lies in folder.
TPlaylistRead ReadPlaylistText(TPlaylistKind kind, std::string_view text, std::string_view folder);

// The entries ReadPlaylistText(kind, text, folder) gives, handed to sink one by one as they are
// read; how many failed (its Skipped).
int ForEachPlaylistEntry(TPlaylistKind kind, std::string_view text, std::string_view folder,
                         const TPlaylistEntrySink& sink);

// The bytes of a playlist file in a format other than the program's own, for a playlist that
// will lie in folder.
std::string PlaylistText(TPlaylistKind kind, const TPlaylistPairs& entries,
                         std::string_view folder);
