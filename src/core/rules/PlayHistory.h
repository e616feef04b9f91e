// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

// What played, in order, for a Previous that goes back through it: each entry is known by a key
// of its own (a row's serial), the newest last. An entry that plays again right after itself is
// kept once; an entry that goes is forgotten wherever it stood.
class TPlayHistory {
public:
    // Keeps at most limit entries (at least two), the oldest going first.
    explicit TPlayHistory(std::size_t limit = 1000);

    // key started playing; it becomes the newest unless it is the newest already.
    void Played(std::uint64_t key);
    // key no longer exists: it leaves the history, and what stood on both sides of it meets.
    void Forget(std::uint64_t key);
    // Steps back from the newest entry (the one playing) and returns the entry that played
    // before it, which becomes the newest; nullopt, with nothing changed, when none played
    // before it.
    std::optional<std::uint64_t> StepBack();
    // The entries as they played, oldest first.
    const std::deque<std::uint64_t>& Entries() const { return FEntries; }
    void Clear() { FEntries.clear(); }

private:
    std::size_t FLimit;
    std::deque<std::uint64_t> FEntries;
};
