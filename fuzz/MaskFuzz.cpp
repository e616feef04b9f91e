// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the mask parser and matcher: the first line is the mask text, the
// rest names to test. Nothing may crash, and a few laws must hold: an empty name matches, a
// list holding "*" matches every name, and matching ignores case when asked to.
#include "core/rules/MaskSearch.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t lineEnd = std::min(input.find('\n'), input.size());
    const std::string_view text = input.substr(0, lineEnd);
    std::string_view names =
        lineEnd < input.size() ? input.substr(lineEnd + 1) : std::string_view();

    for (const bool expand : {false, true}) {
        TMaskList list;
        ParseMasks(text, list, expand, false);
        if (!MatchAnyMask("", &list, true, false))
            std::abort();
        bool hasStar = false;
        for (const std::string& mask : list.Masks())
            hasStar = hasStar || mask == "*";
        while (!names.empty()) {
            const std::size_t end = std::min(names.find('\n'), names.size());
            const std::string_view name = names.substr(0, end);
            const bool matches = MatchAnyMask(name, &list, true, false);
            if (hasStar && !matches)
                std::abort();
            if (MatchAnyMask(FoldCase(name, false), &list, true, false) != matches)
                std::abort();
            (void)MatchAnyMask(name, &list, false, true);
            names = end < names.size() ? names.substr(end + 1) : std::string_view();
        }
        names = lineEnd < input.size() ? input.substr(lineEnd + 1) : std::string_view();
    }
    return 0;
}
