// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/tags/TagRecord.h"

#include <functional>
#include <optional>
#include <string>

// Reads one file's tags and length; nothing for a file that is not a regular file, that cannot
// be read, or whose kind the reader does not know.
using TTagReadFunction = std::function<std::optional<TTagText>(const std::string& path)>;

// The tag library's reading: title, artist, album, album artist, track and disc number, year,
// genre, the length, and whether ReplayGain values are there, from ID3v1/v2, Vorbis comments,
// FLAC, MP4, APE, RIFF INFO and the other kinds it knows. Any thread may call it, several at once.
// Never throws and never writes; a FIFO, device or socket is not opened.
std::optional<TTagText> ReadTags(const std::string& path);
