// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rules/MaskSearch.h"

#include "core/text/LocaleText.h"

#include <algorithm>

namespace {

// Splits a mask text into a folded, sorted TMaskList and tests names against it. ParseMasks fills
// the list before sorting it, so repeats within one text stay, while a later Add skips them.
// MatchAnyMask folds the name once and tries the masks until MatchMask accepts one; the masks must
// have been folded with the same caseSensitive value, or names may fail to match.
bool IsBlankOrControl(char c) {
    // Where plain char is signed, bytes from 0x80 up are negative; without the cast they would
    // count as blanks and be trimmed off UTF-8 names.
    return static_cast<unsigned char>(c) <= ' ';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlankOrControl(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlankOrControl(text.back()))
        text.remove_suffix(1);
    return text;
}

bool HasWildcard(std::string_view mask) {
    return mask.find_first_of("*?") != std::string_view::npos;
}

} // namespace

void TMaskList::Clear() {
    FMasks.clear();
    FSorted = false;
}

void TMaskList::Add(std::string mask) {
    if (FSorted) {
        const std::string key = LowerCase(mask);
        // The search compares folded keys, so it relies on the order SortAndIgnoreDuplicates made;
        // inserting at the found place keeps that order.
        const auto at = std::lower_bound(FMasks.begin(), FMasks.end(), key,
                                         [](const std::string& held, const std::string& wanted) {
                                             return LowerCase(held) < wanted;
                                         });
        if (at != FMasks.end() && LowerCase(*at) == key)
            return;
        FMasks.insert(at, std::move(mask));
        return;
    }
    FMasks.push_back(std::move(mask));
}

void TMaskList::SortAndIgnoreDuplicates() {
    std::stable_sort(FMasks.begin(), FMasks.end(), [](const std::string& a, const std::string& b) {
        return LowerCase(a) < LowerCase(b);
    });
    FSorted = true;
}

std::string FoldCase(std::string_view text, bool caseSensitive) {
    return caseSensitive ? std::string(text) : LowerCase(text);
}

void ParseMasks(std::string_view text, TMaskList& list, bool expand, bool caseSensitive) {
    list.Clear();
    if (text.empty()) {
        list.Add("*");
        list.SortAndIgnoreDuplicates();
        return;
    }
    std::string rest(text);
    std::replace(rest.begin(), rest.end(), ',', ';');
    // The loop below takes a mask only at a ";", so the last one needs its own; a text that
    // already ends in one gains no extra empty mask.
    if (rest.back() != ';')
        rest += ';';
    std::vector<std::string> masks;
    for (std::size_t start = 0, end; (end = rest.find(';', start)) != std::string::npos;
         start = end + 1)
        masks.push_back(
            FoldCase(Trimmed(std::string_view(rest).substr(start, end - start)), caseSensitive));
    if (expand) {
        for (std::string& mask : masks) {
            const bool hasDot = mask.find('.') != std::string::npos;
            // "song" becomes "*song*", "a?" becomes "a?*" and "*.mp3" stays. An empty mask has no
            // wildcard and is handled here, so back() below is not called on it.
            if (!hasDot && !HasWildcard(mask))
                mask = "*" + mask + "*";
            else if (!hasDot && mask.back() != '*')
                mask += '*';
        }
    }
    for (std::string& mask : masks)
        list.Add(std::move(mask));
    list.SortAndIgnoreDuplicates();
}

bool MatchMask(std::string_view name, std::string_view mask, bool exact) {
    if (mask == "*")
        return true;
    if (mask == "*.*")
        return name.find('.') != std::string_view::npos;
    if (mask.empty())
        return false;
    if (!HasWildcard(mask))
        return exact ? name == mask : name.find(mask) != std::string_view::npos;
    // at is the next name byte to match and never passes name.size(), which keeps substr in range.
    // star means a "*" is pending, so the next run may start anywhere from at on; a "?" uses up
    // one byte and leaves star set.
    std::size_t at = 0;
    bool star = false;
    for (std::size_t token = 0; token < mask.size();) {
        const char c = mask[token];
        if (c == '?') {
            if (at >= name.size())
                return false;
            ++at;
            ++token;
            continue;
        }
        if (c == '*') {
            star = true;
            ++token;
            continue;
        }
        const std::size_t runEnd = std::min(mask.find_first_of("*?", token), mask.size());
        const std::string_view run = mask.substr(token, runEnd - token);
        token = runEnd;
        if (!star) {
            if (name.substr(at, run.size()) != run)
                return false;
            at += run.size();
        } else {
            // There is no going back to a later occurrence: "*ab" on "abab" finds the run at 0,
            // leaves at on 2 and fails at the end.
            const std::size_t found = name.find(run, at);
            if (found == std::string_view::npos)
                return false;
            at = found + run.size();
            star = false;
        }
    }
    // Name bytes left over are accepted only when the mask ended with a pending "*".
    return star || at >= name.size();
}

bool MatchAnyMask(std::string_view name, const TMaskList* list, bool exact, bool caseSensitive) {
    if (name.empty())
        return true;
    const std::string folded = FoldCase(name, caseSensitive);
    if (!list || list->Empty())
        return false;
    const std::vector<std::string>& masks = list->Masks();
    return std::any_of(masks.begin(), masks.end(),
                       [&](const std::string& mask) { return MatchMask(folded, mask, exact); });
}
