// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rules/PlayHistory.h"

#include <algorithm>

TPlayHistory::TPlayHistory(std::size_t limit) : FLimit(std::max<std::size_t>(limit, 2)) {}

void TPlayHistory::Played(std::uint64_t key) {
    if (!FEntries.empty() && FEntries.back() == key)
        return;
    FEntries.push_back(key);
    while (FEntries.size() > FLimit)
        FEntries.pop_front();
}

void TPlayHistory::Forget(std::uint64_t key) {
    std::erase(FEntries, key);
    // An entry that played on both sides of the one that went would now follow itself.
    FEntries.erase(std::unique(FEntries.begin(), FEntries.end()), FEntries.end());
}

std::optional<std::uint64_t> TPlayHistory::StepBack() {
    if (FEntries.size() < 2)
        return std::nullopt;
    FEntries.pop_back();
    return FEntries.back();
}
