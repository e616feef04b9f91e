#pragma once

#include "storage/TextLines.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

// Playlist files: a header line, then a caption line and a path line for each entry.

inline constexpr const char* PlayListHeader = "Kestrova v1.1 PlayList File";

// The message shown once when some entries of a playlist gave no row. Each lone CR is a line
// break of the original; the message box shows them as such.
inline constexpr const char* PlayListLoadFailedText =
    "For some reason some of the files from the playlist\r could not be loaded.   Check if "
    "these files exists and\rif the file type filter is capable of loading these filetypes";

// Skips the first line, whatever it holds, then hands each (caption, path) pair to entry as it
// is read, until the text is over; a caption on the last line pairs with an empty path. Read
// errors are raised after the pairs read so far were handed on.
void ReadPlayList(TLineReader& reader,
                  const std::function<void(std::string caption, std::string path)>& entry);

// The bytes of a playlist file for the given (caption, path) entries.
std::string PlayListFileText(const std::vector<std::pair<std::string, std::string>>& entries);
