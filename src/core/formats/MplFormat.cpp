// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/formats/MplFormat.h"

// Reads and writes the caption and path line pairs of the program's own playlists. ReadPlayList
// wraps the header's ForEachPlayListEntry and passes each text by value, so its callers may keep
// or move what they get. On writing, PlayListCanHold decides which entries are left out and which
// captions need cleaning.
void ReadPlayList(TLineReader& reader,
                  const std::function<void(std::string caption, std::string path)>& entry) {
    ForEachPlayListEntry(reader, [&entry](const std::string& caption, const std::string& path) {
        entry(caption, path);
    });
}

bool PlayListCanHold(std::string_view path) {
    // One search per byte: each is a memchr, many times faster than find_first_of's byte-by-byte
    // look through the set on a 100,000-entry save.
    for (const char breaking : LineBreakingBytes)
        if (path.find(breaking) != std::string_view::npos)
            return false;
    return true;
}

std::string PlayListFileText(const std::vector<std::pair<std::string, std::string>>& entries,
                             std::vector<std::size_t>* leftOut) {
    std::size_t size = 0;
    // This only sizes the buffer, so entries left out later may be counted too.
    for (const auto& [caption, path] : entries)
        size += caption.size() + path.size() + 4;
    std::string text;
    text.reserve(size + 32);
    AppendLine(text, PlayListHeader);
    std::string line;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& [caption, path] = entries[i];
        if (!PlayListCanHold(path)) {
            if (leftOut)
                leftOut->push_back(i);
            // Caption and path are skipped together, since a caption line without its path would
            // shift all later pairs.
            continue;
        }
        if (PlayListCanHold(caption)) {
            AppendLine(text, caption);
        } else {
            line = caption;
            for (char& byte : line)
                if (byte == '\r' || byte == '\x1A')
                    byte = ' ';
            AppendLine(text, line);
        }
        AppendLine(text, path);
    }
    return text;
}
