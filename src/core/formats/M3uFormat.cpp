// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/formats/M3uFormat.h"

#include "core/formats/PlaylistEntryPath.h"
#include "core/fs/PathParts.h"

#include <charconv>

namespace {

// Turns M3U text into playlist entries and entries back into text. Reading is layered:
// ForEachM3uReference gathers caption and length from "#EXTINF" lines until a reference line
// completes the entry, ForEachM3uEntry resolves that reference against the folder, and ReadM3u
// collects the results. Writing picks a relative path, an absolute path or a file URI for each
// entry.
constexpr std::string_view ExtInf = "#EXTINF:";

// "#EXTINF:<seconds>[ attributes],<caption>": the caption is all after the first comma.
void ReadExtInf(std::string_view info, std::string& caption, int& lengthSec) {
    const std::size_t comma = info.find(',');
    // Without a comma this takes the whole text as the length, and the caption below stays empty.
    const std::string_view length = TrimBlanks(info.substr(0, comma));
    int seconds = -1;
    const auto [end, error] =
        std::from_chars(length.data(), length.data() + length.size(), seconds);
    // Parsing stops at the first character that is no digit, so "123 id=x" gives 123. Text without
    // a number, an overflow or a negative value gives -1.
    lengthSec = error == std::errc() && seconds >= 0 ? seconds : -1;
    (void)end;
    caption = comma == std::string_view::npos ? std::string() : std::string(info.substr(comma + 1));
}

// The path below folder that names path, or nothing when path does not lie below it.
std::optional<std::string> BelowFolder(const std::string& path, const std::string& folder) {
    // The closing delimiter keeps "/music2/a.mp3" from counting as below "/music"; the root
    // already ends in one.
    const std::string prefix = folder == "/" ? folder : folder + PathDelim;
    if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    return path.substr(prefix.size());
}

} // namespace

TPlaylistRead ReadM3u(std::string_view text, std::string_view folder) {
    return ReadEach(ForEachM3uEntry, text, folder);
}

int ForEachM3uEntry(std::string_view text, std::string_view folder,
                    const TPlaylistEntrySink& sink) {
    return ResolvedEach(
        [text](const TPlaylistEntrySink& each) { return ForEachM3uReference(text, each); },
        [folder](std::string_view reference) { return ResolvePlaylistEntry(reference, folder); },
        sink);
}

int ForEachM3uReference(std::string_view text, const TPlaylistEntrySink& sink) {
    TPlaylistEntry entry;
    ForEachPlaylistLine(text, [&](std::string_view line) {
        const std::string_view trimmed = TrimBlanks(line);
        if (trimmed.empty())
            return;
        if (trimmed.front() == '#') {
            const std::string_view comment = line.substr(line.find('#'));
            if (comment.substr(0, ExtInf.size()) == ExtInf)
                ReadExtInf(comment.substr(ExtInf.size()), entry.Caption, entry.LengthSec);
            return;
        }
        entry.Path.assign(trimmed);
        sink(entry);
        // The same entry serves every line, so it is emptied here; otherwise a reference without
        // its own "#EXTINF" line would inherit the last caption and length.
        entry.Caption.clear();
        entry.Path.clear();
        entry.LengthSec = -1;
    });
    return 0;
}

std::string M3uFileText(const TPlaylistPairs& entries, std::string_view folder) {
    const std::string base = AbsolutePlaylistPath(folder);
    std::string text = "#EXTM3U\n";
    for (const auto& [caption, path] : entries) {
        const std::string absolute = AbsolutePlaylistPath(path);
        const std::string written = BelowFolder(absolute, base).value_or(absolute);
        text += "#EXTINF:-1,";
        text += CaptionText(caption);
        text += '\n';
        // A relative "#1.mp3" would read back as a comment, so it becomes a URI, which needs the
        // absolute path.
        text += HoldsAsPlainPath(written) ? written : FileUri(absolute);
        text += '\n';
    }
    return text;
}
