// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/rows/TListItems.h"
#include "core/text/SearchFolding.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The tags of rows as a search sees them, from whoever reads tags.
class TSearchTags {
public:
    virtual ~TSearchTags() = default;
    // The tag texts of a row (title, artist, album, ...) when known, else an empty text. GUI
    // thread; must not change the rows.
    virtual std::string Text(const TListItem& row) const = 0;
    // Grows whenever a text Text gives may have changed, so that an index made before is made
    // again.
    virtual std::uint64_t Stamp() const = 0;
};

// Finds the rows of a list whose caption, path (sub-item 0) or tags hold every word of a query,
// in any order, case and accents folded (TSearchFolding), in the list's order. It keeps one
// folded text per row with a mask of the bytes in it, made a slice at a time (Build) so that a
// million rows never hold the window; a query that extends the last one looks only through the
// last one's rows. The list (and the tags) outlive it. GUI thread only.
class TSearchIndex {
public:
    TSearchIndex(const TListItems& items, TSearchFolding folding,
                 const TSearchTags* tags = nullptr);

    // Whether the folded texts are those of the rows as they are now.
    bool Current() const;
    // Folds rows for about budget; whether the index is current then. Rows that change
    // meanwhile make it start again.
    bool Build(std::chrono::nanoseconds budget);
    // The places of the rows that hold every word of query, ascending; every row for a query
    // without words. Empty while the index is not current.
    const std::vector<std::uint32_t>& Find(std::string_view query);
    // The memory the folded texts take.
    std::size_t Bytes() const;

private:
    struct TStamp {
        std::uint64_t Structure = 0;
        std::uint64_t Text = 0;
        std::uint64_t Tags = 0;
        bool operator==(const TStamp&) const = default;
    };
    // Rows of one folder follow each other in a playlist, so a folder's folded text is kept
    // once for the run of rows in it, and a word found there is found for all of them.
    struct TTexts {
        // Row i's caption, file name and tags: Folded[Offsets[i], Offsets[i + 1]).
        std::string Folded;
        std::vector<std::uint64_t> Offsets;
        // The bytes of the row's text and of its folder's.
        std::vector<std::uint64_t> Masks;
        std::vector<std::uint32_t> Folders;
        // Folder f's text, with its trailing "/": FolderText[FolderOffsets[f], ...[f + 1]).
        std::string FolderText;
        std::vector<std::uint64_t> FolderOffsets;
        std::vector<std::uint64_t> FolderMasks;
        // How often each byte occurs in the texts.
        std::array<std::uint64_t, 256> ByteCounts{};
        TStamp Stamp;
        bool Valid = false;
    };
    TStamp Now() const;
    // Folds one more row into the index being made.
    void Fold(const TListItem& row);
    // Which rows of candidates (all rows when null) hold every word.
    void Scan(const std::vector<std::string>& words, const std::vector<std::uint32_t>* candidates,
              std::vector<std::uint32_t>& found) const;

    const TListItems& FItems;
    TSearchFolding FFolding;
    const TSearchTags* FTags;
    TTexts FReady;
    TTexts FBuilding;
    std::uint32_t FBuildPlace = 0;
    // The unfolded folder of the last row folded.
    std::string FBuildFolder;
    bool FHaveLast = false;
    std::vector<std::string> FLastWords;
    std::vector<std::uint32_t> FLast;
};

// The mask bit of a folded byte: letters and digits one each, other bytes shared.
inline std::uint64_t SearchByteBit(unsigned char byte) {
    if (byte >= 'a' && byte <= 'z')
        return std::uint64_t{1} << (byte - 'a');
    if (byte >= '0' && byte <= '9')
        return std::uint64_t{1} << (26 + byte - '0');
    return std::uint64_t{1} << (36 + byte % 28);
}
