// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Wildcard masks for file names: "*" stands for any run of characters, also none, and "?" for
// exactly one. Texts are bytes; a character is a byte.

// A list of masks. Once sorted it keeps its masks in case-insensitive order and ignores further
// additions of a mask it already holds.
class TMaskList {
public:
    const std::vector<std::string>& Masks() const { return FMasks; }
    bool Empty() const { return FMasks.empty(); }
    void Clear();
    void Add(std::string mask);
    // Sorts the masks and from now on ignores duplicates; those already there stay.
    void SortAndIgnoreDuplicates();

private:
    std::vector<std::string> FMasks;
    bool FSorted = false;
};

// The text itself when caseSensitive, else the text in lower case by the user's locale.
std::string FoldCase(std::string_view text, bool caseSensitive);

// Replaces the content of list by the masks in text, separated by ";" or ",": each trimmed of
// blanks and control characters and folded by FoldCase; an empty text gives the one mask "*".
// With expand, a bare word w becomes "*w*" and a mask without "." or final "*" gets a "*".
void ParseMasks(std::string_view text, TMaskList& list, bool expand, bool caseSensitive);

// Whether name matches the one mask, byte by byte (callers fold both to ignore case). A mask
// without wildcards must equal the name when exact, else occur in it. After a "*", a literal run
// is taken at its first occurrence only.
bool MatchMask(std::string_view name, std::string_view mask, bool exact);

// Whether name matches a mask of the list; an empty name always does. The name is folded by
// FoldCase; the list's masks are expected to be folded already.
bool MatchAnyMask(std::string_view name, const TMaskList* list, bool exact, bool caseSensitive);
