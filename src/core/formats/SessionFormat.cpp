// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/formats/SessionFormat.h"

#include "core/formats/MplFormat.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <map>

namespace {

// Writes a playback session as text and reads it back, saving what it can from a damaged file.
// SessionFileText splits the entries into plain lines and escaped blocks, then puts a first line
// with their counts before them. ReadSessionParts checks that line through HeaderValues, walks the
// body with TBodyReader, plain pairs first and escaped blocks after, and merges both by index.
// ReadSessionText is the strict form, which refuses whatever the former marks as not whole.
constexpr std::string_view LineEnd = "\r\n";
constexpr char EndOfText = '\x1A';

using TEntry = std::pair<std::string, std::string>;

// The first line's "key=value" words after the header, or nothing when the line is another's.
std::optional<std::map<std::string, long long, std::less<>>> HeaderValues(std::string_view line) {
    const std::string_view header = SessionHeader;
    if (line.substr(0, header.size()) != header)
        return std::nullopt;
    std::map<std::string, long long, std::less<>> values;
    std::string_view rest = line.substr(header.size());
    while (!rest.empty()) {
        // Each round takes exactly one space and one word. A doubled or trailing space leaves an
        // empty word, which has no "=" and so refuses the line.
        if (rest.front() != ' ')
            return std::nullopt;
        rest.remove_prefix(1);
        const std::string_view word = rest.substr(0, rest.find(' '));
        rest.remove_prefix(word.size());
        const std::size_t equals = word.find('=');
        if (equals == std::string_view::npos)
            return std::nullopt;
        long long value = 0;
        const std::string_view digits = word.substr(equals + 1);
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // A value that is empty, overflows or has anything after its digits refuses the whole
        // line, not just that word.
        if (error != std::errc() || end != digits.data() + digits.size())
            return std::nullopt;
        // emplace keeps the first value of a repeated key. Unknown keys are stored too, and no
        // caller asks for them.
        values.emplace(std::string(word.substr(0, equals)), value);
    }
    return values;
}

// Reads the body after the first line as the writer made it, stopping at the first damage.
class TBodyReader {
public:
    // Holds only a view, as do the lines it returns, so the text must outlive both.
    explicit TBodyReader(std::string_view body) : FBody(body) {}

    bool AtEnd() const { return FAt == FBody.size(); }
    bool AtEscaped() const { return !AtEnd() && FBody[FAt] == EndOfText; }
    // Call only when AtEscaped() is true; there is no bounds check here.
    void SkipEscapedMark() { ++FAt; }

    // One line the writer ended with CR LF; nothing when the text ends first or the line holds
    // a byte a line cannot hold (what is left of a line whose end was cut off).
    std::optional<std::string_view> Line() {
        const std::size_t end = FBody.find(LineEnd, FAt);
        if (end == std::string_view::npos)
            return std::nullopt;
        const std::string_view line = FBody.substr(FAt, end - FAt);
        // FAt moves only after this check, so a refused line leaves the reader where it was.
        if (!PlayListCanHold(line))
            return std::nullopt;
        FAt = end + LineEnd.size();
        return line;
    }

    // One escaped entry and its index; nothing when what follows is not a whole one.
    std::optional<std::pair<long long, TEntry>> Escaped() {
        const std::optional<std::string_view> sizes = Line();
        if (!sizes)
            return std::nullopt;
        // Index, caption size and path size, in that order.
        long long numbers[3] = {};
        const char* at = sizes->data();
        const char* end = sizes->data() + sizes->size();
        for (int i = 0; i < 3; ++i) {
            if (i > 0 && (at == end || *at++ != ' '))
                return std::nullopt;
            // from_chars accepts a minus sign, hence the test for negative numbers; they are cast
            // to unsigned below.
            const auto [next, error] = std::from_chars(at, end, numbers[i]);
            if (error != std::errc() || numbers[i] < 0)
                return std::nullopt;
            at = next;
        }
        if (at != end)
            return std::nullopt;
        const std::size_t left = FBody.size() - FAt;
        const auto captionSize = static_cast<unsigned long long>(numbers[1]);
        const auto pathSize = static_cast<unsigned long long>(numbers[2]);
        // Subtracting step by step avoids adding two sizes from the file, whose sum could wrap.
        // With 20 bytes left, a caption of 5 and a path of 13 leave exactly the 2 bytes of the
        // closing line end; a path of 14 is refused.
        if (captionSize > left || pathSize > left - captionSize ||
            left - captionSize - pathSize < LineEnd.size())
            return std::nullopt;
        // The sizes alone mark where the caption and path end, so either may hold line ends or the
        // 0x1A itself.
        std::string caption(FBody.substr(FAt, captionSize));
        std::string path(FBody.substr(FAt + captionSize, pathSize));
        // The line end must stand right after the path; if it does not, the sizes do not fit the
        // bytes.
        if (FBody.substr(FAt + captionSize + pathSize, LineEnd.size()) != LineEnd ||
            path.find('\0') != std::string::npos)
            return std::nullopt;
        FAt += captionSize + pathSize + LineEnd.size();
        return std::pair{numbers[0], TEntry{std::move(caption), std::move(path)}};
    }

private:
    std::string_view FBody;
    std::size_t FAt = 0;
};

} // namespace

std::string SessionFileText(const TSession& session) {
    std::vector<TEntry> lines;
    std::string escaped;
    std::size_t escapedCount = 0;
    lines.reserve(session.Entries.size());
    for (std::size_t i = 0; i < session.Entries.size(); ++i) {
        const auto& [caption, path] = session.Entries[i];
        // One unfit half sends the whole pair to the escaped part, so a plain caption is always
        // followed by its own path.
        if (PlayListCanHold(path) && PlayListCanHold(caption)) {
            lines.push_back(session.Entries[i]);
            continue;
        }
        ++escapedCount;
        // The index is the place in the full list. For A, B, C with only B escaped, the lines hold
        // A and C and the block starts with "1 ", which is enough to put B back between them.
        escaped += std::to_string(i) + ' ' + std::to_string(caption.size()) + ' ' +
                   std::to_string(path.size());
        escaped += LineEnd;
        escaped += caption;
        escaped += path;
        escaped += LineEnd;
    }
    std::string body = PlayListFileText(lines);
    // The playlist writer's own first line gives way to the session's.
    body.erase(0, body.find(LineEnd) + LineEnd.size());
    if (escapedCount > 0) {
        body += EndOfText;
        body += escaped;
    }
    const std::size_t count = session.Entries.size();
    // A row outside the list is written as -1, such as row 5 of 3 entries.
    const int row =
        session.Row >= 0 && static_cast<std::size_t>(session.Row) < count ? session.Row : -1;
    std::string text = std::string(SessionHeader) + " entries=" + std::to_string(count) +
                       " bytes=" + std::to_string(body.size()) + " row=" + std::to_string(row) +
                       " position=" + std::to_string(std::max(session.PositionMs, 0)) +
                       " playing=" + (session.Playing ? "1" : "0");
    if (escapedCount > 0)
        text += " escaped=" + std::to_string(escapedCount);
    text += LineEnd;
    text += body;
    return text;
}

std::optional<TSessionRead> ReadSessionParts(std::string_view text) {
    const std::size_t firstEnd = text.find(LineEnd);
    if (firstEnd == std::string_view::npos)
        return std::nullopt;
    const auto values = HeaderValues(text.substr(0, firstEnd));
    if (!values)
        return std::nullopt;
    const auto value = [&values](std::string_view key) -> std::optional<long long> {
        const auto found = values->find(key);
        if (found == values->end())
            return std::nullopt;
        return found->second;
    };
    const std::optional<long long> entries = value("entries");
    const std::optional<long long> bytes = value("bytes");
    const long long escapedCount = value("escaped").value_or(0);
    // Each entry takes at least its two line ends, so a count beyond that is no session's.
    if (!entries || !bytes || *entries < 0 || *entries > *bytes / 4 || escapedCount < 0 ||
        escapedCount > *entries)
        return std::nullopt;
    const std::string_view body = text.substr(firstEnd + LineEnd.size());
    TSessionRead read;
    // The first of several tests; the later ones only ever turn Whole to false.
    read.Whole = *bytes == static_cast<long long>(body.size());

    TBodyReader reader(body);
    std::vector<TEntry> lines;
    const long long lineCount = *entries - escapedCount;
    while (!reader.AtEnd() && !reader.AtEscaped()) {
        const std::optional<std::string_view> caption = reader.Line();
        // A caption whose path is missing or damaged is dropped with it, so lines holds only full
        // pairs.
        const std::optional<std::string_view> path = caption ? reader.Line() : std::nullopt;
        // A path never holds a NUL: one there is a zeroed block, not a name.
        if (!path || path->find('\0') != std::string_view::npos ||
            static_cast<long long>(lines.size()) == lineCount) {
            read.Whole = false;
            break;
        }
        lines.emplace_back(*caption, *path);
    }
    std::vector<std::pair<long long, TEntry>> escaped;
    if (reader.AtEscaped()) {
        reader.SkipEscapedMark();
        while (!reader.AtEnd()) {
            auto entry = reader.Escaped();
            // Indexes must rise strictly and stay below the entry count. The merge below depends
            // on this, as it looks only at the next escaped entry; a repeated index would never be
            // reached.
            if (!entry || static_cast<long long>(escaped.size()) == escapedCount ||
                entry->first >= *entries ||
                (!escaped.empty() && entry->first <= escaped.back().first)) {
                read.Whole = false;
                break;
            }
            escaped.push_back(std::move(*entry));
        }
        // A mark without an "escaped" count is damage even when nothing follows it.
        if (escapedCount == 0)
            read.Whole = false;
    }
    if (static_cast<long long>(lines.size()) != lineCount ||
        static_cast<long long>(escaped.size()) != escapedCount)
        read.Whole = false;

    // Where each entry was is known up to the last escaped one read, and everywhere once all
    // were; the lines read whole after that point come back all the same, in their order.
    const long long known = static_cast<long long>(escaped.size()) == escapedCount ? *entries
                            : escaped.empty()                                      ? 0
                                              : escaped.back().first + 1;
    const long long row = value("row").value_or(-1);
    std::vector<TEntry>& kept = read.Session.Entries;
    kept.reserve(lines.size() + escaped.size());
    std::size_t line = 0;
    std::size_t escapedAt = 0;
    for (long long i = 0; i < known; ++i) {
        // An escaped entry takes its own index and plain lines fill the gaps in order.
        if (escapedAt < escaped.size() && escaped[escapedAt].first == i)
            kept.push_back(std::move(escaped[escapedAt++].second));
        else if (line < lines.size())
            kept.push_back(std::move(lines[line++]));
        else
            break;
        // Each pass adds one entry, so the row set here equals i. A row at or beyond known is
        // never reached and Row stays -1.
        if (i == row)
            read.Session.Row = static_cast<int>(kept.size() - 1);
    }
    // At most one of these two loops has work: the merge either passed every escaped index or
    // broke off because the plain lines ran out.
    for (; line < lines.size(); ++line)
        kept.push_back(std::move(lines[line]));
    for (; escapedAt < escaped.size(); ++escapedAt)
        kept.push_back(std::move(escaped[escapedAt].second));
    // Cannot be negative, since both lists were capped at their counts while reading.
    read.Lost = *entries - static_cast<long long>(kept.size());

    const long long position = value("position").value_or(0);
    // A position too large for an int reads as 0 instead of being cut down to a wrong one.
    read.Session.PositionMs =
        position > 0 && position <= INT32_MAX ? static_cast<int>(position) : 0;
    read.Session.Playing = value("playing").value_or(0) == 1;
    return read;
}

std::optional<TSession> ReadSessionText(std::string text) {
    std::optional<TSessionRead> read = ReadSessionParts(text);
    // read owns copies of its strings, so the session can be moved out although text ends with
    // this call.
    if (!read || !read->Whole)
        return std::nullopt;
    return std::move(read->Session);
}
