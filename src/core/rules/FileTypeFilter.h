// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The file-type filter: which files may enter the playlist, by their extension.

// The 17 extensions used when no filter file gives any, in their fixed order.
const std::vector<std::string>& BuiltInFilterList();

// The extension of path as the filter sees it: everything after the last "." found searching
// backwards from the next-to-last byte of the whole path (folders included), so it is never
// empty. Empty when there is no such dot.
std::string_view FilterExtension(std::string_view path);

// Whether a file may enter the playlist: always with filtering off; otherwise when an entry of
// the list equals its extension, ignoring letter case by the user's locale.
bool FilterAccepts(std::string_view path, bool filterOn, const std::vector<std::string>& list);

// The filter of a run: its switch and its list, one object that the window owns, its dialog
// edits and the views ask at every add, so each change is seen by all of them at once. The list
// is made at the start of the run and released at its end; without it a filter that is on lets
// nothing in. Not thread-safe: read and written on the GUI thread.
struct TFileTypeFilter {
    bool On = false;
    std::unique_ptr<std::vector<std::string>> List;

    // FilterAccepts by the switch and the list as they are now (a missing list is an empty one).
    // Never changes the filter.
    bool Accepts(std::string_view path) const;
};

// The entries of a filter file: lines end at CR LF, CR or LF; an empty line is an empty entry;
// nothing follows the final line end; a NUL byte ends the text.
std::vector<std::string> ParseFilterText(std::string_view text);

// The bytes of a filter file: each entry followed by CR LF, nothing else.
std::string FilterFileText(const std::vector<std::string>& list);

// The filter file's name in the config folder.
inline constexpr const char* FilterFileName = "/Kesto.flt";
