// Feeds arbitrary bytes to the filter file's reader: it must never crash, and writing what it read
// and reading that again must give the same list.
#include "storage/FileTypeFilter.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> list = ParseFilterText(text);
    if (ParseFilterText(FilterFileText(list)) != list)
        std::abort();
    for (const std::string& entry : list)
        (void)FilterAccepts("/music/song." + entry, true, list);
    return 0;
}
