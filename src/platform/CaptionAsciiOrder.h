#pragma once

#include <QCollator>

#include <array>
#include <memory>
#include <string>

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

    // Which the result of Compare is.
    static constexpr int Undecided = 2;

    // How many leading bytes of caption the ranks may be trusted for: the run of ranked
    // characters from the start, less its last one when something unranked follows, which may
    // be joined to it (a combining accent, a byte that is no text).
    std::size_t Trusted(const std::string& caption) const;

    // Negative, zero or positive as the collator orders a before, with or after b, or Undecided
    // when the ranks cannot tell (captions equal but for letter case, unranked bytes where they
    // differ). trustedA and trustedB are Trusted(a) and Trusted(b).
    int Compare(const std::string& a, std::size_t trustedA, const std::string& b,
                std::size_t trustedB) const;

    // Whether the collator passed the check, so that Compare decides anything.
    bool Applies() const { return FApplies; }

private:
    explicit TCaptionAsciiOrder(const QCollator& collator);

    // 0 for a byte without a rank, else 1 + the byte's place in the collator's order.
    std::array<unsigned char, 256> FRank{};
    bool FApplies = false;
};
