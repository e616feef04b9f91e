// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the filter file's reader: it must never crash, and writing what it read
// and reading that again must give the same list.
#include "core/rules/FileTypeFilter.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> list = ParseFilterText(text);
    if (ParseFilterText(FilterFileText(list)) != list)
        std::abort();
    // A few entries are enough to exercise the rule; each check scans the whole list, so checking
    // every entry would spend the run on the harness itself.
    for (std::size_t i = 0; i < list.size() && i < 4; ++i)
        (void)FilterAccepts("/music/song." + list[i], true, list);
    return 0;
}
