#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

// The session file: the playlist of a run as a playlist file, whose first line (which a playlist
// reader skips, whatever it holds) carries the current row, the position in it, whether it was
// playing, and the number of entries and bytes that follow, so a file that is not whole is known.

inline constexpr const char* SessionHeader = "Kestrova v1.1 Session";

struct TSession {
    // (caption, path) pairs in playlist order.
    std::vector<std::pair<std::string, std::string>> Entries;
    // The current row, -1 for none.
    int Row = -1;
    // Where in the current row's medium the run was, in milliseconds.
    int PositionMs = 0;
    bool Playing = false;
};

// The bytes of a session file. An entry whose path a playlist file cannot hold is left out, as a
// playlist save leaves it out; the row then names the same entry among the others, or -1 when it
// was the one left out.
std::string SessionFileText(const TSession& session);

// The session a file's bytes hold, or nothing when they are not a whole session file: another
// first line, a count of entries or bytes that differs from what follows, a value that is not a
// number. A row that names no entry reads as -1, a negative position as 0.
std::optional<TSession> ReadSessionText(std::string text);
