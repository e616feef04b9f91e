// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the playlist reader (line reader and caption/path pairing): it must
// never crash, and writing the entries it read and reading them again must give the same entries.
#include "core/formats/MplFormat.h"

#include <cstdint>
#include <cstdlib>

namespace {

using TEntries = std::vector<std::pair<std::string, std::string>>;

TEntries Read(std::string text) {
    TLineReader reader = TLineReader::FromText(std::move(text));
    TEntries entries;
    ReadPlayList(reader, [&entries](std::string caption, std::string path) {
        entries.emplace_back(std::move(caption), std::move(path));
    });
    return entries;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const TEntries entries = Read(std::string(reinterpret_cast<const char*>(data), size));
    if (Read(PlayListFileText(entries)) != entries)
        std::abort();
    return 0;
}
