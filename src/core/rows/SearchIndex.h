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

// The mask bit of a folded byte: letters and digits one each, other bytes shared.
inline std::uint64_t SearchByteBit(unsigned char byte) {
    if (byte >= 'a' && byte <= 'z')
        return std::uint64_t{1} << (byte - 'a');
    if (byte >= '0' && byte <= '9')
        return std::uint64_t{1} << (26 + byte - '0');
    return std::uint64_t{1} << (36 + byte % 28);
}

// What a text holds, coarsely: a bit for each of its bytes (SearchByteBit) and one of 128 for
// each pair of neighbouring bytes, so that a text without a word's bytes or pairs is passed by
// without a look at it.
struct TSearchMask {
    // How many words of 64 bits the pairs take.
    static constexpr std::size_t PairWords = 2;
    std::uint64_t Bytes = 0;
    std::array<std::uint64_t, PairWords> Pairs{};

    // Adds the byte second, which follows first (at the start of a text: 0, no pair).
    void Add(unsigned char first, unsigned char second, bool pair) {
        Bytes |= SearchByteBit(second);
        if (pair) {
            const std::uint32_t bit = ((std::uint32_t{first} << 8 | second) * 0x9E3779B1u) >> 25;
            Pairs[bit >> 6] |= std::uint64_t{1} << (bit & 63);
        }
    }
    void Add(const TSearchMask& other) {
        Bytes |= other.Bytes;
        for (std::size_t w = 0; w < PairWords; ++w)
            Pairs[w] |= other.Pairs[w];
    }
    // The bits in all: Bytes is bits 0 to 63, the pairs the bits after them.
    static constexpr std::size_t Bits = 64 * (1 + PairWords);
    // Calls visit(bit) for each bit that is set.
    template <typename Visit> void ForEachBit(Visit visit) const {
        for (std::size_t w = 0; w <= PairWords; ++w)
            for (std::uint64_t rest = w == 0 ? Bytes : Pairs[w - 1]; rest != 0; rest &= rest - 1)
                visit(w * 64 + static_cast<std::size_t>(__builtin_ctzll(rest)));
    }
    // Whether every byte and pair of need is here too.
    bool Holds(const TSearchMask& need) const {
        std::uint64_t missing = ~Bytes & need.Bytes;
        for (std::size_t w = 0; w < PairWords; ++w)
            missing |= ~Pairs[w] & need.Pairs[w];
        return missing == 0;
    }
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
// folded text per row, all in one block of memory, with a mask of the bytes and of the pairs of
// bytes in it, made a slice at a time (Build) so that a million rows never hold the window. A
// folder's text is kept once for its run of rows and searched once for them all; only the rows
// whose masks allow a word their folder lacks are read. A query that extends the last one looks
// only through the last one's rows; a long scan is shared among threads. The list (and the
// tags) outlive it. GUI thread only.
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
        // The masks of the rows' own texts, their folders' apart, kept bit by bit: bit b of
        // the masks (TSearchMask::Bit) of rows 64k to 64k + 63 is Bits[b * Blocks + k], so that
        // a query reads the few bits its words ask for, not every row's mask.
        std::vector<std::uint64_t> Bits;
        std::size_t Blocks = 0;
        // Rows of one folder follow each other in a playlist: folder f holds the rows
        // FolderFirsts[f] to FolderFirsts[f + 1] - 1; its text, with its trailing "/", is
        // FolderText[FolderOffsets[f], FolderOffsets[f + 1]).
        std::vector<std::uint32_t> FolderFirsts;
        std::string FolderText;
        std::vector<std::uint64_t> FolderOffsets;
        std::vector<TSearchMask> FolderMasks;
        // How many first bytes folder f's text shares with folder f - 1's: neighbouring folders
        // mostly differ only in their last parts, so only those are searched again.
        std::vector<std::uint32_t> FolderShared;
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
