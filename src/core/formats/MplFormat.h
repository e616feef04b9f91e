// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/formats/TextLines.h"

#include <QtGlobal>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The program's own playlist files (.mpl): a header line, then a caption line and a path line
// for each entry. Other players' formats are ForeignPlaylistFormats.h's.

inline constexpr const char* PlayListHeader = "Kestrova v1.1 PlayList File";

// The message shown once when some entries of a playlist gave no row. Each lone CR is a line
// break of the original; the message box shows them as such.
inline constexpr const char* PlayListLoadFailedText = QT_TRANSLATE_NOOP(
    "TKestrova",
    "For some reason some of the files from the playlist\r could not be loaded.   Check if "
    "these files exists and\rif the file type filter is capable of loading these filetypes");

// Skips the first line, whatever it holds, then hands each (caption, path) pair to entry as it
// is read, until the text is over; a caption on the last line pairs with an empty path. Read
// errors are raised after the pairs read so far were handed on.
void ReadPlayList(TLineReader& reader,
                  const std::function<void(std::string caption, std::string path)>& entry);

// The same without a text made per line: entry(const std::string& caption, const std::string&
// path) sees texts that are read over by the next pair, so it copies what it keeps.
template <class TEntry> void ForEachPlayListEntry(TLineReader& reader, TEntry&& entry) {
    std::string caption;
    std::string path;
    reader.ReadLine(caption);
    while (!reader.Eof()) {
        reader.ReadLine(caption);
        reader.ReadLine(path);
        entry(std::as_const(caption), std::as_const(path));
    }
}

// Whether a playlist file can hold path on its path line: a CR would end the line early and a
// 0x1A the whole file, so a path with either would read back as something else. A lone LF is an
// ordinary byte to the reader and is held.
bool PlayListCanHold(std::string_view path);

// The bytes of a playlist file for the given (caption, path) entries. An entry whose path the
// file cannot hold is left out and, when leftOut is given, its index appended there; the others
// are written in order. A caption's CR and 0x1A bytes are written as blanks (captions are made
// without them, so this only keeps the file's lines whole).
std::string PlayListFileText(const std::vector<std::pair<std::string, std::string>>& entries,
                             std::vector<std::size_t>* leftOut = nullptr);

// The intro of the notice that names the entries a save left out.
inline constexpr const char* PlayListLeftOutText = QT_TRANSLATE_NOOP(
    "TKestrova",
    "These entries were not saved: a playlist file cannot hold a path with a carriage return "
    "or an end-of-file byte (0x1A) in it.");
