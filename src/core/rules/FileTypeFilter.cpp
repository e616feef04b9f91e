// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rules/FileTypeFilter.h"

#include "core/formats/TextLines.h"
#include "core/text/LocaleText.h"

#include <algorithm>

const std::vector<std::string>& BuiltInFilterList() {
    static const std::vector<std::string> list{"wav",  "mid", "midi", "mpeg", "au",    "rmi",
                                               "mp2",  "mp3", "avi",  "mov",  "movie", "aif",
                                               "aiff", "m1v", "icv",  "lma",  "la"};
    return list;
}

std::string_view FilterExtension(std::string_view path) {
    if (path.size() < 2)
        return {};
    for (std::size_t i = path.size() - 1; i-- > 0;)
        if (path[i] == '.')
            return path.substr(i + 1);
    return {};
}

bool FilterAccepts(std::string_view path, bool filterOn, const std::vector<std::string>& list) {
    if (!filterOn)
        return true;
    const std::string_view extension = FilterExtension(path);
    if (extension.empty())
        return false;
    // Two ASCII texts are the same text when their bytes are, letters folded: SameText's own
    // rule for them, here without looking at the extension again for every entry of the list.
    // Only the rest need the locale's folding.
    if (!IsAscii(extension))
        return std::any_of(list.begin(), list.end(),
                           [&](const std::string& entry) { return SameText(entry, extension); });
    return std::any_of(list.begin(), list.end(), [&](const std::string& entry) {
        // Equal bytes, letters folded, make an ASCII entry; an entry that is not ASCII may
        // still fold to the extension by the locale's rules.
        if (entry.size() == extension.size() &&
            std::equal(entry.begin(), entry.end(), extension.begin(),
                       [](char a, char b) { return AsciiLower(a) == AsciiLower(b); }))
            return true;
        return !IsAscii(entry) && SameText(entry, extension);
    });
}

bool TFileTypeFilter::Accepts(std::string_view path) const {
    // Not a conditional of the list and an empty one: that copies the list for every file.
    static const std::vector<std::string> none;
    return FilterAccepts(path, On, List ? *List : none);
}

std::vector<std::string> ParseFilterText(std::string_view text) {
    text = text.substr(0, std::min(text.find('\0'), text.size()));
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.emplace_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

std::string FilterFileText(const std::vector<std::string>& list) {
    return TextLines(list);
}
