#include "core/formats/SessionFormat.h"

#include "core/formats/MplFormat.h"
#include "core/formats/TextLines.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <map>
#include <string_view>

namespace {

constexpr std::string_view LineEnd = "\r\n";

// The first line's "key=value" words after the header, or nothing when the line is another's.
std::optional<std::map<std::string, long long, std::less<>>> HeaderValues(std::string_view line) {
    const std::string_view header = SessionHeader;
    if (line.substr(0, header.size()) != header)
        return std::nullopt;
    std::map<std::string, long long, std::less<>> values;
    std::string_view rest = line.substr(header.size());
    while (!rest.empty()) {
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
        if (error != std::errc() || end != digits.data() + digits.size())
            return std::nullopt;
        values.emplace(std::string(word.substr(0, equals)), value);
    }
    return values;
}

} // namespace

std::string SessionFileText(const TSession& session) {
    std::vector<std::pair<std::string, std::string>> kept;
    kept.reserve(session.Entries.size());
    int row = -1;
    for (std::size_t i = 0; i < session.Entries.size(); ++i) {
        if (!PlayListCanHold(session.Entries[i].second))
            continue;
        if (static_cast<int>(i) == session.Row)
            row = static_cast<int>(kept.size());
        kept.push_back(session.Entries[i]);
    }
    std::string body = PlayListFileText(kept);
    // The playlist writer's own first line gives way to the session's.
    body.erase(0, body.find(LineEnd) + LineEnd.size());
    std::string text = std::string(SessionHeader) + " entries=" + std::to_string(kept.size()) +
                       " bytes=" + std::to_string(body.size()) + " row=" + std::to_string(row) +
                       " position=" + std::to_string(std::max(session.PositionMs, 0)) +
                       " playing=" + (session.Playing ? "1" : "0");
    text += LineEnd;
    text += body;
    return text;
}

std::optional<TSession> ReadSessionText(std::string text) {
    const std::size_t firstEnd = text.find(LineEnd);
    if (firstEnd == std::string::npos)
        return std::nullopt;
    const auto values = HeaderValues(std::string_view(text).substr(0, firstEnd));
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
    if (!entries || !bytes || *bytes != static_cast<long long>(text.size() - firstEnd - 2))
        return std::nullopt;
    TSession session;
    // Each entry takes at least its two line ends, so a count beyond that is no session's.
    if (*entries < 0 || *entries > *bytes / 4)
        return std::nullopt;
    session.Entries.reserve(static_cast<std::size_t>(*entries));
    TLineReader reader = TLineReader::FromText(std::move(text));
    ReadPlayList(reader, [&session](std::string caption, std::string path) {
        session.Entries.emplace_back(std::move(caption), std::move(path));
    });
    if (static_cast<long long>(session.Entries.size()) != *entries)
        return std::nullopt;
    const long long row = value("row").value_or(-1);
    session.Row = row >= 0 && row < *entries ? static_cast<int>(row) : -1;
    const long long position = value("position").value_or(0);
    session.PositionMs = position > 0 && position <= INT32_MAX ? static_cast<int>(position) : 0;
    session.Playing = value("playing").value_or(0) == 1;
    return session;
}
