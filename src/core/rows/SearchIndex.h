// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/rows/TListItems.h"
#include "core/text/SearchFolding.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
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

class TSearchWorkers;

// The rows a search found, in the list's order, kept as runs of neighbouring places: the rows of
// a folder tend to be found together, so a million found rows may take a few bytes. Not changed
// once made; any thread.
class TSearchFound {
public:
    // How many rows were found.
    std::size_t Count() const { return FCount; }
    // The place of the line-th row found; line is below Count().
    std::uint32_t Place(std::size_t line) const;
    // Every place found, ascending.
    std::vector<std::uint32_t> Places() const;
    // How many runs of neighbouring places the rows make.
    std::size_t Runs() const { return FFirsts.size(); }

    // Adds place, above every place added before.
    void Add(std::uint32_t place) { Add(place, 1); }
    // Adds count places from first on, above every place added before.
    void Add(std::uint32_t first, std::uint32_t count);
    // Adds every place of found, each above every place added before.
    void Add(const TSearchFound& found);

private:
    friend class TSearchIndex;
    // Run k holds places FFirsts[k] on, for FLines[k + 1] - FLines[k] places (FCount for the
    // last); FLines[k] is the line of its first place.
    std::vector<std::uint32_t> FFirsts;
    std::vector<std::uint32_t> FLines;
    std::size_t FCount = 0;
};

// Finds the rows of a list whose caption, path (sub-item 0) or tags hold every word of a query,
// in any order, case and accents folded (TSearchFolding), in the list's order. It keeps one
// folded text per row, all in one block of memory, with masks of the bytes and of the pairs of
// bytes in it, made a slice at a time (Build) so that a million rows never hold the window. A
// folder's text is kept once for its run of rows and searched once for them all. A query that
// extends the last one looks only through the last one's rows; a long scan is shared among
// threads. The list (and the tags) outlive it. GUI thread only.
class TSearchIndex {
public:
    TSearchIndex(const TListItems& items, TSearchFolding folding,
                 const TSearchTags* tags = nullptr);
    ~TSearchIndex();

    // Whether the folded texts are those of the rows as they are now.
    bool Current() const;
    // Folds rows for about budget; whether the index is current then. Rows that change
    // meanwhile make it start again.
    bool Build(std::chrono::nanoseconds budget);
    // The rows that hold every word of query, complete; every row for a query without words.
    // Nothing while the index is not current. Never null.
    std::shared_ptr<const TSearchFound> Find(std::string_view query);
    // The memory the folded texts take.
    std::size_t Bytes() const;

private:
    struct TStamp {
        std::uint64_t Structure = 0;
        std::uint64_t Text = 0;
        std::uint64_t Tags = 0;
        bool operator==(const TStamp&) const = default;
    };
    struct TTexts {
        // Row i's caption, file name and tags: Folded[Offsets[i], Offsets[i + 1]).
        std::string Folded;
        std::vector<std::uint64_t> Offsets;
        // The bytes of each row's own text (SearchByteBit) and the pairs of bytes in it
        // (SearchPairBit), its folder's apart.
        std::vector<std::uint64_t> Masks;
        std::vector<std::uint64_t> Pairs;
        // Rows of one folder follow each other in a playlist: folder f holds the rows
        // FolderFirsts[f] to FolderFirsts[f + 1] - 1; its text, with its trailing "/", is
        // FolderText[FolderOffsets[f], FolderOffsets[f + 1]).
        std::vector<std::uint32_t> FolderFirsts;
        std::string FolderText;
        std::vector<std::uint64_t> FolderOffsets;
        std::vector<std::uint64_t> FolderMasks;
        std::vector<std::uint64_t> FolderPairs;
        // How often each byte occurs in the texts.
        std::array<std::uint64_t, 256> ByteCounts{};
        TStamp Stamp;
        bool Valid = false;
    };
    struct TWord;
    TStamp Now() const;
    // Folds one more row into the index being made.
    void Fold(const TListItem& row);
    // The rows among candidates (all rows when null) that hold every word.
    std::shared_ptr<const TSearchFound> Scan(const std::vector<std::string>& words,
                                             const TSearchFound* candidates);
    // The rows among candidates from place first up to (not with) end that hold every word.
    void ScanPart(const std::vector<TWord>& words, const TSearchFound* candidates,
                  std::uint32_t first, std::uint32_t end, TSearchFound& found) const;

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
    std::shared_ptr<const TSearchFound> FLast;
    std::unique_ptr<TSearchWorkers> FWorkers;
};

// The mask bit of a folded byte: letters and digits one each, other bytes shared.
inline std::uint64_t SearchByteBit(unsigned char byte) {
    if (byte >= 'a' && byte <= 'z')
        return std::uint64_t{1} << (byte - 'a');
    if (byte >= '0' && byte <= '9')
        return std::uint64_t{1} << (26 + byte - '0');
    return std::uint64_t{1} << (36 + byte % 28);
}

// The mask bit of a pair of neighbouring folded bytes.
inline std::uint64_t SearchPairBit(unsigned char first, unsigned char second) {
    const std::uint32_t pair = (std::uint32_t{first} << 8 | second) * 0x9E3779B1u;
    return std::uint64_t{1} << (pair >> 26);
}
