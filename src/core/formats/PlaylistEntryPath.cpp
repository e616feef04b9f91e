// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/formats/PlaylistEntryPath.h"

#include "core/formats/PlaylistEntries.h"
#include "core/fs/FileUriPath.h"
#include "core/fs/PathParts.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <filesystem>

namespace {

// Turns the references in playlists into absolute paths, and prepares paths and captions for
// writing. ResolvePlaylistEntry goes by the scheme: without one the reference is a path, "file" is
// a URI to unpack, and anything else is refused. ResolvePlaylistUri differs in percent-decoding a
// reference that has no scheme or drive. Paths are normalised as text alone, without looking at
// links on the disk. ResolvedEach joins a format's reader to such a resolver and counts the
// references that gave no path. HoldsAsPlainPath uses the same scheme and drive tests as the
// readers, so both sides agree on what a plain path is.
bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The scheme of a URL: two or more characters before the first ":", so "C:" stays a drive.
std::optional<std::string_view> SchemeOf(std::string_view reference) {
    if (reference.empty() || !IsAsciiLetter(reference[0]))
        return std::nullopt;
    std::size_t at = 1;
    while (at < reference.size() &&
           (IsAsciiLetter(reference[at]) || (reference[at] >= '0' && reference[at] <= '9') ||
            reference[at] == '+' || reference[at] == '-' || reference[at] == '.'))
        ++at;
    if (at < 2 || at >= reference.size() || reference[at] != ':')
        return std::nullopt;
    return reference.substr(0, at);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return QChar::toLower(static_cast<unsigned char>(x)) ==
               QChar::toLower(static_cast<unsigned char>(y));
    });
}

bool HasDriveLetter(std::string_view path) {
    return path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == ':';
}

// Whether an absolute path has no empty, "." or ".." part to resolve: nearly every path a
// playlist names, which is then its own normal form.
bool IsNormal(std::string_view absolutePath) {
    // A trailing delimiter makes a path not normal, except for the root itself; an empty path is
    // not normal either.
    if (absolutePath.size() < 2 || absolutePath.front() != PathDelim ||
        absolutePath.back() == PathDelim)
        return absolutePath.size() == 1 && absolutePath.front() == PathDelim;
    for (std::size_t at = 0; at < absolutePath.size(); ++at) {
        if (absolutePath[at] != PathDelim)
            continue;
        // The part after this delimiter: empty, "." or ".." needs resolving.
        const std::string_view rest = absolutePath.substr(at + 1);
        // For the last part find gives npos, which min turns into the length of the rest.
        const std::size_t length = std::min(rest.find(PathDelim), rest.size());
        // The view is cut to the part's length, so it is "." for one character and ".." for two; a
        // name such as "..." is longer and passes.
        if (length == 0 ||
            (length <= 2 && rest.substr(0, length) == std::string_view("..", length)))
            return false;
    }
    return true;
}

// An absolute path with empty, "." and ".." parts resolved; ".." never climbs above the root.
std::string Normalised(std::string_view absolutePath) {
    if (IsNormal(absolutePath))
        return std::string(absolutePath);
    std::vector<std::string_view> parts;
    std::size_t at = 0;
    while (at <= absolutePath.size()) {
        std::size_t end = absolutePath.find(PathDelim, at);
        if (end == std::string_view::npos)
            end = absolutePath.size();
        const std::string_view part = absolutePath.substr(at, end - at);
        // "/a/b/../c" collects a and b, drops b and adds c, giving "/a/c". With nothing left to
        // drop, "/../x" gives "/x".
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        at = end + 1;
    }
    std::string path;
    for (const std::string_view part : parts) {
        path += PathDelim;
        path += part;
    }
    return path.empty() ? std::string(1, PathDelim) : path;
}

// A path read from a playlist, taken from folder when relative. The joined path is the normal
// form of what the folder's normal form and the path give together, ".." taking parts off from
// the left as it would there; nearly every one is normal already and costs one allocation.
std::optional<std::string> ResolvePath(std::string_view reference, std::string_view folder) {
    if (reference.empty() || reference.find('\0') != std::string_view::npos)
        return std::nullopt; // a NUL would cut the name short when the file is opened
    // Declared out here because reference may become a view of it and is used down to the end of
    // the method.
    std::string own;
    if (reference.find('\\') != std::string_view::npos) {
        own.assign(reference);
        std::replace(own.begin(), own.end(), '\\', PathDelim);
        reference = own;
    }
    if (HasDriveLetter(reference))
        return std::nullopt;
    if (reference.front() == PathDelim)
        return Normalised(reference);
    if (folder.empty() || folder.front() != PathDelim) {
        const std::string base = AbsolutePlaylistPath(folder);
        return Normalised(base + PathDelim + std::string(reference));
    }
    // With folder "/music", "rock/a.mp3" is normal once joined and returned as it is, while
    // "../a.mp3" joins to "/music/../a.mp3" and is normalised to "/a.mp3".
    std::string joined;
    joined.reserve(folder.size() + 1 + reference.size());
    joined.append(folder);
    if (joined.back() != PathDelim)
        joined += PathDelim;
    joined.append(reference);
    if (IsNormal(joined))
        return joined;
    return Normalised(joined);
}

// The URI is cut at whichever of "?" and "#" comes first, before LocalPathOfFileUri sees it. With
// neither, both searches give npos and the whole text is kept. An escaped "%23" is not a "#" and
// does not end the path.
std::optional<std::string> ResolveFileUri(std::string_view uri) {
    // A playlist's URI may carry a query or a fragment; neither is part of the file.
    const std::optional<std::string> path =
        LocalPathOfFileUri(uri.substr(0, std::min(uri.find('?'), uri.find('#'))));
    if (!path)
        return std::nullopt;
    return Normalised(*path);
}

bool IsValidUtf8(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        std::size_t length = 0;
        char32_t code = 0;
        char32_t least = 0;
        if (lead < 0x80) {
            ++at;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, code = lead & 0x1Fu, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, code = lead & 0x0Fu, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, code = lead & 0x07u, least = 0x10000;
        } else {
            return false;
        }
        // Checked before the loop, so a sequence cut off at the end of the text is not read past
        // it.
        if (text.size() - at < length)
            return false;
        for (std::size_t i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(text[at + i]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3Fu);
        }
        // Refuses overlong forms, surrogates and values beyond Unicode's range. The bytes C0 AF
        // give 0x2F, below the 0x80 that a two-byte sequence must reach.
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        at += length;
    }
    return true;
}

} // namespace

int ResolvedEach(const std::function<int(const TPlaylistEntrySink&)>& read,
                 const std::function<std::optional<std::string>(std::string_view)>& resolve,
                 const TPlaylistEntrySink& sink) {
    int unresolved = 0;
    const int skipped = read([&](TPlaylistEntry& entry) {
        std::optional<std::string> path = resolve(entry.Path);
        if (!path) {
            ++unresolved;
            return;
        }
        // The resolver was given a view of entry.Path, so its result is held in path until the
        // call is over.
        entry.Path = std::move(*path);
        sink(entry);
    });
    return skipped + unresolved;
}

TPlaylistRead ReadEach(TPlaylistEntryReader reader, std::string_view text,
                       std::string_view folder) {
    TPlaylistRead read;
    read.Skipped = reader(
        text, folder, [&read](TPlaylistEntry& entry) { read.Entries.push_back(std::move(entry)); });
    return read;
}

// The views point into text, which must outlive them.
std::vector<std::string_view> SplitPlaylistLines(std::string_view text) {
    std::vector<std::string_view> lines;
    ForEachPlaylistLine(text, [&lines](std::string_view line) { lines.push_back(line); });
    return lines;
}

std::string_view TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    // A character that is no blank exists at this point, so the search from the end finds one too.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::optional<std::string> ResolvePlaylistEntry(std::string_view reference,
                                                std::string_view folder) {
    if (const std::optional<std::string_view> scheme = SchemeOf(reference)) {
        if (!EqualsIgnoringCase(*scheme, "file"))
            return std::nullopt; // streams and other places: the program plays files only
        return ResolveFileUri(reference);
    }
    return ResolvePath(reference, folder);
}

std::optional<std::string> ResolvePlaylistUri(std::string_view reference, std::string_view folder) {
    if (SchemeOf(reference) || HasDriveLetter(reference))
        return ResolvePlaylistEntry(reference, folder);
    const std::optional<std::string> decoded = PercentDecodedPath(reference);
    if (!decoded)
        return std::nullopt;
    // The decoded text goes straight to ResolvePath, so "Live%3A1.mp3" stays a file name and its
    // colon is not taken for the end of a scheme.
    return ResolvePath(*decoded, folder);
}

std::string AbsolutePlaylistPath(std::string_view path) {
    if (!path.empty() && path.front() == PathDelim)
        return Normalised(path);
    // The error_code form does not throw when the working directory cannot be found; it gives an
    // empty path, and the result then starts at the root.
    std::error_code error;
    return AbsolutePathFrom(path, std::filesystem::current_path(error).string());
}

std::string AbsolutePathFrom(std::string_view path, std::string_view folder) {
    if (!path.empty() && path.front() == PathDelim)
        return Normalised(path);
    // folder is expected to be absolute: Normalised puts a delimiter before each part, so "music"
    // would come out as "/music".
    return Normalised(std::string(folder) + PathDelim + std::string(path));
}

std::string FileUri(std::string_view absolutePath) {
    const QByteArray bytes(absolutePath.data(), static_cast<qsizetype>(absolutePath.size()));
    return "file://" + bytes.toPercentEncoding("/").toStdString();
}

bool HoldsAsPlainPath(std::string_view path) {
    // The length is given because the set contains a NUL, where a plain literal would end. A
    // backslash is refused since ResolvePath turns it into a delimiter.
    if (path.empty() || path.find_first_of(std::string_view("\r\n\\#\0", 5)) != path.npos)
        return false;
    // Readers trim blanks, so a path that begins or ends with one would come back changed.
    if (TrimBlanks(path).size() != path.size())
        return false;
    // A relative "Live: one.mp3" would read back as a URL with the scheme "Live".
    return !SchemeOf(path) && !HasDriveLetter(path) && IsValidUtf8(path);
}

std::string CaptionText(std::string_view caption) {
    QString text = QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
    for (QChar& c : text) {
        // Line breaks and tabs become blanks too, which keeps the caption on one line.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char(' ');
        else if (c.unicode() == 0xFFFE || c.unicode() == 0xFFFF)
            c = QChar::ReplacementCharacter;
    }
    return text.toUtf8().toStdString();
}
