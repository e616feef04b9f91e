// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/formats/PlsFormat.h"

#include "core/formats/PlaylistEntryPath.h"

#include <QChar>

#include <algorithm>
#include <charconv>
#include <map>
#include <vector>

namespace {

// Turns PLS text into playlist entries and entries back into PLS text. Reading goes in layers:
// ForEachPlsReference gathers keys into numbered slots and hands them out, ForEachPlsEntry puts
// path resolution between that and the sink, and ReadPls runs ForEachPlsEntry through ReadEach. A
// slot fills up from lines in any order, so nothing reaches the sink before the last line is
// parsed. PlsFileText goes the other way and numbers its entries from 1.
struct TPlsSlot {
    std::optional<std::string> File;
    std::string Title;
    int LengthSec = -1;
};

// "<name><number>" with name compared without regard to case; the number, or nothing.
std::optional<long> NumberAfter(std::string_view key, std::string_view name) {
    // A bare "file" with no number after it is refused here, which also keeps key[i] below within
    // bounds.
    if (key.size() <= name.size())
        return std::nullopt;
    // No byte beyond ASCII folds to an ASCII letter, so ASCII's own folding decides.
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(key[i]);
        // Only the key is folded, so name has to be given in lower case.
        const auto folded = byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte;
        if (folded != static_cast<unsigned char>(name[i]))
            return std::nullopt;
    }
    const std::string_view digits = key.substr(name.size());
    long number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // The number has to fill the rest of the key: "file12x" stops early, "file-3" is negative and
    // an overflowing number sets error, so none of them is a slot. "file007" is slot 7, the same
    // as "file7".
    if (error != std::errc() || end != digits.data() + digits.size() || number < 0)
        return std::nullopt;
    return number;
}

} // namespace

TPlaylistRead ReadPls(std::string_view text, std::string_view folder) {
    return ReadEach(ForEachPlsEntry, text, folder);
}

int ForEachPlsEntry(std::string_view text, std::string_view folder,
                    const TPlaylistEntrySink& sink) {
    return ResolvedEach(
        [text](const TPlaylistEntrySink& each) { return ForEachPlsReference(text, each); },
        [folder](std::string_view reference) { return ResolvePlaylistEntry(reference, folder); },
        sink);
}

int ForEachPlsReference(std::string_view text, const TPlaylistEntrySink& sink) {
    // Numbers below the count of lines, as nearly all are, index slots of their own; the rest,
    // all greater, are kept in order apart. Either way the entries come by their numbers.
    const std::size_t lines =
        1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n') +
                                     std::count(text.begin(), text.end(), '\r'));
    std::vector<TPlsSlot> dense;
    std::map<long, TPlsSlot> sparse;
    const auto slot = [&](long number) -> TPlsSlot& {
        const auto at = static_cast<std::size_t>(number);
        if (at >= lines)
            return sparse[number];
        // Doubles the size to keep growth cheap, but never past lines: with 4 slots, 100 lines and
        // number 4 it becomes max(5, min(100, 8)) = 8. Growing moves the slots, so a returned
        // reference is good only until the next call.
        if (at >= dense.size())
            dense.resize(std::max(at + 1, std::min(lines, dense.size() * 2)));
        return dense[at];
    };
    ForEachPlaylistLine(text, [&slot](std::string_view rawLine) {
        const std::string_view line = TrimBlanks(rawLine);
        const std::size_t equals = line.find('=');
        // Section lines are skipped without being remembered, so keys count under whatever section
        // they stand.
        if (line.empty() || line.front() == ';' || line.front() == '[' || equals == line.npos)
            return;
        const std::string_view key = TrimBlanks(line.substr(0, equals));
        // The split is at the first "=", so a file name may hold more of them.
        const std::string_view value = TrimBlanks(line.substr(equals + 1));
        if (const std::optional<long> n = NumberAfter(key, "file")) {
            // A repeated key overwrites the earlier value. "File1=" stores an empty string, which
            // still counts as a file here.
            slot(*n).File = std::string(value);
        } else if (const std::optional<long> t = NumberAfter(key, "title")) {
            slot(*t).Title = std::string(value);
        } else if (const std::optional<long> l = NumberAfter(key, "length")) {
            int seconds = -1;
            // from_chars leaves seconds at -1 when there is no number or it overflows; "12abc"
            // reads as 12.
            std::from_chars(value.data(), value.data() + value.size(), seconds);
            slot(*l).LengthSec = seconds >= 0 ? seconds : -1;
        }
    });
    const auto give = [&sink](TPlsSlot& found) {
        if (!found.File)
            return; // a title or length without a file is no entry
        // The strings are moved out, so each slot can be given only once.
        TPlaylistEntry entry{std::move(found.Title), std::move(*found.File), found.LengthSec};
        sink(entry);
    };
    // Every dense number is below lines and every sparse one is not, so dense first, then the map
    // in key order, gives ascending numbers.
    for (TPlsSlot& found : dense)
        give(found);
    for (auto& [number, found] : sparse)
        give(found);
    return 0;
}

std::string PlsFileText(const TPlaylistPairs& entries) {
    std::string text = "[playlist]\n";
    std::size_t number = 0;
    for (const auto& [caption, path] : entries) {
        const std::string n = std::to_string(++number);
        const std::string absolute = AbsolutePlaylistPath(path);
        text +=
            "File" + n + "=" + (HoldsAsPlainPath(absolute) ? absolute : FileUri(absolute)) + "\n";
        // CaptionText keeps the title on one line; a line end in a caption would otherwise start a
        // line that reads as another key.
        text += "Title" + n + "=" + CaptionText(caption) + "\n";
        text += "Length" + n + "=-1\n";
    }
    text += "NumberOfEntries=" + std::to_string(entries.size()) + "\nVersion=2\n";
    return text;
}
