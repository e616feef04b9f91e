// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The pieces every playlist format of other players shares: lines, entry references, file URIs.

// The lines of text, a UTF-8 byte-order mark before the first one dropped; a line ends at LF,
// CR LF or CR. No line holds a CR or an LF; an empty last line is not given.
std::vector<std::string_view> SplitPlaylistLines(std::string_view text);
// The same lines handed to line one by one, without a list of them.
template <typename TLine> void ForEachPlaylistLine(std::string_view text, TLine&& line) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    std::size_t at = 0;
    while (at < text.size()) {
        // A plain look at each byte: find_first_of asks the set about each one.
        std::size_t end = at;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r')
            ++end;
        line(text.substr(at, end - at));
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() &&
            text[end + 1] == '\n')
            at = end + 2;
        else
            at = end + 1;
    }
}

// text without the spaces and tabs at both ends.
std::string_view TrimBlanks(std::string_view text);

// The local file an entry of a playlist in folder names, as a path in bytes, or nothing when it
// names none: a file:// URI (empty or "localhost" host) is percent-decoded to bytes; any other
// URL scheme, a drive letter and an empty reference name none. Backslashes count as "/"; a
// relative path is taken from folder, and "." and ".." parts are resolved by the text alone.
std::optional<std::string> ResolvePlaylistEntry(std::string_view reference,
                                                std::string_view folder);
// The same for a reference that is a URI reference (as in XSPF): a relative one is
// percent-decoded before it is taken from folder.
std::optional<std::string> ResolvePlaylistUri(std::string_view reference, std::string_view folder);

// path made absolute (taken from the working folder when relative) with "." and ".." resolved.
std::string AbsolutePlaylistPath(std::string_view path);
// The same with the folder given: path taken from folder when relative, "." and ".." resolved
// by the text alone (no link is followed), never above the root.
std::string AbsolutePathFrom(std::string_view path, std::string_view folder);

// The file:// URI of an absolute path: every byte but the unreserved ones and "/"
// percent-encoded, so any name, UTF-8 or not, comes back as the same bytes.
std::string FileUri(std::string_view absolutePath);

// Whether a path can stand as a line of text in a playlist and be read back as the same path:
// valid UTF-8, no line end, no blank at either end, no backslash, and not taken for a comment,
// a URL or a drive letter. A "#" anywhere rules it out too: some players take the rest of such
// a line for a fragment and open a file of another name.
bool HoldsAsPlainPath(std::string_view path);

// A caption as one line of UTF-8 text: line ends and other control characters become spaces, and
// bytes that are not UTF-8 become U+FFFD, which is how the playlist shows them.
std::string CaptionText(std::string_view caption);
