// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The session file: the playlist of a run as a playlist file, whose first line (which a playlist
// reader skips, whatever it holds) carries the current row, the position in it, whether it was
// playing, and the number of entries and bytes that follow, so a file that is not whole is known.
// An entry whose caption or path a playlist line cannot hold (a CR, a 0x1A) is not among the
// lines: it follows them, after a 0x1A that ends the text for a playlist reader, as
// "index captionSize pathSize" CR LF, the caption's and the path's bytes, CR LF; the first line
// then counts them as "escaped=N". A file without such entries is the plain playlist it always
// was, and a file written before they were kept reads as one whose entries all are lines.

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

// What a session file that may be damaged gives.
struct TSessionRead {
    // Every entry when the file is whole; otherwise the entries read whole before the damage, in
    // their order, with the row only when it is among them and known to be the same entry.
    TSession Session;
    bool Whole = true;
    // How many entries the first line names that are not in Session: 0 when whole.
    long long Lost = 0;
};

// The bytes of a session file. Every entry is kept, whatever bytes its caption and path hold
// (a path never holds a NUL, so none is expected there; a caption's are kept).
std::string SessionFileText(const TSession& session);

// The session a file's bytes hold, damaged or not; nothing when they are no session file at all:
// another first line, or one whose counts are missing, not numbers, or cannot all be true.
// Damage is a body whose size differs from the count, an entry cut short or holding a NUL in its
// path (what a cut or a zeroed block leaves), or more or fewer entries than counted. A row that
// names no entry reads as -1, a negative position as 0.
std::optional<TSessionRead> ReadSessionParts(std::string_view text);

// The session a file's bytes hold, or nothing when they are not a whole session file.
std::optional<TSession> ReadSessionText(std::string text);
