// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/formats/TextLines.h"

#include "core/fs/FileIo.h"
#include "core/text/Exceptions.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

// Turns raw bytes into lines and lines back into bytes. On the reading side, Eof and ReadLine both
// get their bytes through Fill, which loads the next block only when FAt has reached the end of
// FBuffer; text from memory takes the same path with a full buffer and no FSource. On the writing
// side, LinesThatBreak finds the lines that would not read back, and TextLines joins lines through
// AppendLine.
constexpr char EndOfText = '\x1A';
constexpr std::size_t BlockSize = 64 * 1024;

} // namespace

// Where the bytes come from: a descriptor, or nothing when the whole text is in the buffer.
struct TLineReader::TSource {
    int Fd = -1;
    // What is left of the size the file had when opened: a file that grows while it is read
    // ends where it ended then.
    std::uint64_t Remaining = 0;
    ~TSource() {
        if (Fd >= 0)
            ::close(Fd);
    }
};

TLineReader::TLineReader() = default;
TLineReader::TLineReader(TLineReader&&) noexcept = default;
TLineReader& TLineReader::operator=(TLineReader&&) noexcept = default;
TLineReader::~TLineReader() = default;

TLineReader TLineReader::FromText(std::string text) {
    TLineReader reader;
    reader.FBuffer = std::move(text);
    return reader;
}

TLineReader TLineReader::FromFile(const std::string& path) {
    const TReadableFile file = OpenRegularFile(path, TOpenFailure::SystemText);
    TLineReader reader;
    reader.FSource = std::make_unique<TSource>();
    // From here on the source owns the descriptor: it is closed at the physical end, or with the
    // reader when the text is left earlier.
    reader.FSource->Fd = file.Fd;
    reader.FSource->Remaining = file.Size;
    return reader;
}

bool TLineReader::Fill() {
    if (FAt < FBuffer.size())
        return true;
    if (!FSource)
        return false;
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(BlockSize, FSource->Remaining));
    FBuffer.resize(want);
    FAt = 0;
    for (;;) {
        const ssize_t got = want == 0 ? 0 : ::read(FSource->Fd, FBuffer.data(), want);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            // The buffer was already resized for the block, so without this a later call would
            // take bytes that were never read for text.
            FBuffer.clear();
            throw EInOutError(OsErrorText(error));
        }
        FBuffer.resize(static_cast<std::size_t>(got));
        FSource->Remaining -= static_cast<std::uint64_t>(got);
        // Nothing more to come: the recorded size is used up (want is 0) or the file has shrunk.
        // Without a source, later calls stop at once.
        if (got == 0)
            FSource.reset();
        return got > 0;
    }
}

bool TLineReader::Eof() {
    return !Fill() || FBuffer[FAt] == EndOfText;
}

std::string TLineReader::ReadLine() {
    std::string line;
    ReadLine(line);
    return line;
}

void TLineReader::ReadLine(std::string& line) {
    line.clear();
    while (Fill()) {
        // Two memchr passes, not find_first_of: that one looks each byte up in the set, tens of
        // calls for every line of a million-entry playlist.
        const char* begin = FBuffer.data() + FAt;
        const std::size_t left = FBuffer.size() - FAt;
        const auto* cr = static_cast<const char*>(std::memchr(begin, '\r', left));
        const std::size_t span = cr ? static_cast<std::size_t>(cr - begin) : left;
        if (const auto* end = static_cast<const char*>(std::memchr(begin, EndOfText, span))) {
            const auto before = static_cast<std::size_t>(end - begin);
            line.append(begin, before);
            // FAt stays on the 0x1A, so Eof remains true and each later ReadLine stops here again
            // with an empty line.
            FAt += before;
            return;
        }
        line.append(begin, span);
        FAt += span;
        if (!cr)
            continue;
        ++FAt; // the CR
        // The LF may be the first byte of the next block: with "a\r" ending one and "\nb" starting
        // the next, Fill loads the second so that the LF is skipped and the next line is "b".
        if (Fill() && FBuffer[FAt] == '\n')
            ++FAt;
        return;
    }
}

void AppendLine(std::string& text, std::string_view line) {
    text += line;
    text += "\r\n";
}

std::string TextLines(const std::vector<std::string>& lines) {
    std::size_t size = 0;
    // The 2 is the CR LF that AppendLine adds, so the reserved size is exact.
    for (const std::string& line : lines)
        size += line.size() + 2;
    std::string text;
    text.reserve(size);
    for (const std::string& line : lines)
        AppendLine(text, line);
    return text;
}

std::vector<std::size_t> LinesThatBreak(const std::vector<std::string>& lines,
                                        std::string_view breaking) {
    std::vector<std::size_t> broken;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool breaks = std::any_of(breaking.begin(), breaking.end(), [&](char byte) {
            return lines[i].find(byte) != std::string::npos;
        });
        if (breaks)
            broken.push_back(i);
    }
    return broken;
}
