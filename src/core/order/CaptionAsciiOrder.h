// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCollator>

#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <string_view>

// A shortcut through a collation for captions made of printable ASCII, which most playlists are
// full of: the collator's own order of those characters, ranked once with letter case set aside,
// orders any two captions that differ in more than case by comparing ranks, a handful of table
// reads instead of the collator's work. The ranks are only used where the collation is that
// simple: every character one weight of its own with no pairs joined or reordered, checked
// against the collator on every string of one and two of the characters. Where the check fails
// (a locale that joins letters, as some do with "ch"), the shortcut decides nothing.
class TCaptionAsciiOrder {
public:
    // The order for the collator's locale, made once per locale and shared; collator must be the
    // case-sensitive one whose order this stands for. Safe from any thread.
    static std::shared_ptr<const TCaptionAsciiOrder> For(const QCollator& collator);

    // What Compare gives when the ranks cannot tell.
    static constexpr int Undecided = 2;

    // How many leading bytes of caption the ranks may be trusted for: the run of ranked
    // characters from the start, less its last one when something unranked follows, which may
    // be joined to it (a combining accent, a byte that is no text).
    std::size_t Trusted(std::string_view caption) const;

    // Negative, zero or positive as the collator orders a before, with or after b, or Undecided
    // when the ranks cannot tell (captions equal but for letter case, unranked bytes where they
    // differ). trustedA and trustedB are Trusted(a) and Trusted(b).
    int Compare(std::string_view a, std::size_t trustedA, std::string_view b,
                std::size_t trustedB) const;

    // The ranks of a caption's first PrefixLength trusted characters, seven bits each and the
    // first highest, zero past the trusted ones: a few numbers that sort a whole list with little
    // more than comparisons of numbers.
    static constexpr std::size_t PrefixWords = 3;
    static constexpr std::size_t PrefixLength = PrefixWords * 9;
    using TPrefix = std::array<std::uint64_t, PrefixWords>;
    TPrefix Prefix(std::string_view caption, std::size_t trusted) const;

    // As Compare, from the prefixes of two captions and whether each is trusted whole.
    static int Compare(const TPrefix& a, bool wholeA, const TPrefix& b, bool wholeB) {
        std::size_t word = 0;
        while (a[word] == b[word])
            if (++word == PrefixWords)
                return Undecided;
        if (wholeA && wholeB)
            return a[word] < b[word] ? -1 : 1;
        // The first character whose ranks differ; a zero there is the end of what is trusted,
        // which decides only for a caption that ends there.
        const auto shift = (std::bit_width(a[word] ^ b[word]) - 1) / 7 * 7;
        const std::uint64_t rankA = a[word] >> shift & 127U;
        const std::uint64_t rankB = b[word] >> shift & 127U;
        if (rankA != 0 && rankB != 0)
            return rankA < rankB ? -1 : 1;
        if (rankA == 0 && wholeA)
            return -1;
        if (rankB == 0 && wholeB)
            return 1;
        return Undecided;
    }

    // Whether the collator passed the check, so that Compare decides anything.
    bool Applies() const { return FApplies; }

private:
    explicit TCaptionAsciiOrder(const QCollator& collator);

    // 0 for a byte without a rank, else 1 + the byte's place in the collator's order.
    std::array<unsigned char, 256> FRank{};
    bool FApplies = false;
};
