// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Reads a text file line by line as the settings and playlist files are read: a line ends at
// CR, and an LF right after that CR belongs to the line end (a lone LF is an ordinary byte); a
// 0x1A byte or the physical end ends the text; lines of any length come whole; reading past the
// end gives empty lines. The file is read in blocks, so what came before a read error stays read.
class TLineReader {
public:
    // Reads text held in memory.
    static TLineReader FromText(std::string text);
    // Opens the file at path; one that cannot be opened raises EInOutError with the system's
    // text ("File not found", "File access denied"), and one that is not a regular file (a
    // FIFO, a device) EFOpenError "Cannot open file %s" at once. No more than the size the file
    // had when it was opened is read.
    static TLineReader FromFile(const std::string& path);

    TLineReader(TLineReader&&) noexcept;
    TLineReader& operator=(TLineReader&&) noexcept;
    ~TLineReader();

    // Whether the text is over: at the physical end, or at a 0x1A byte.
    bool Eof();
    // The next line without its line end; empty once the text is over. A failing read raises
    // EInOutError with the system's text.
    std::string ReadLine();
    // The same into line, whose memory is used again: a reader of many lines allocates for
    // none of them once line has grown to the longest.
    void ReadLine(std::string& line);

private:
    TLineReader();
    // Makes at least one unread byte available; false at the physical end.
    bool Fill();

    struct TSource;
    std::unique_ptr<TSource> FSource;
    std::string FBuffer;
    std::size_t FAt = 0;
};

// The bytes that end a line or the text for the reader above: a CR ends the line, a 0x1A the
// whole text. A line holding either cannot be written and read back as it is.
inline constexpr std::string_view LineBreakingBytes{"\r\x1A", 2};

// The indexes of the lines that hold one of the given bytes, so a writer can leave them out and
// say so instead of writing a file that reads back as something else.
std::vector<std::size_t> LinesThatBreak(const std::vector<std::string>& lines,
                                        std::string_view breaking);

// Appends one line of a text file: the line, then CR LF.
void AppendLine(std::string& text, std::string_view line);
// The bytes of a text file holding lines: each line followed by CR LF, the last one too.
std::string TextLines(const std::vector<std::string>& lines);
