// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/formats/TextLines.h"
#include "core/formats/MplFormat.h"
#include "core/text/Exceptions.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>

namespace {

// Every line a reader gives until Eof, then one more read past the end.
std::vector<std::string> ReadAll(TLineReader reader) {
    std::vector<std::string> lines;
    while (!reader.Eof())
        lines.push_back(reader.ReadLine());
    EXPECT_EQ(reader.ReadLine(), "") << "past the end reads as empty lines";
    return lines;
}

using TLines = std::vector<std::string>;

} // namespace

TEST(LineReader, EndsLinesAtCrAndStopsAtTheEndOfText) {
    const struct {
        std::string text;
        TLines lines;
    } cases[] = {
        {"", {}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},             // CR alone ends a line
        {"a\nb\r\n", {"a\nb"}},             // a lone LF is an ordinary byte
        {"a\r\n\r\nb\r\n", {"a", "", "b"}}, // an empty line
        {"a\r\r\nb", {"a", "", "b"}},       // CR, then CR LF
        {"a\r\n\nb\r\n", {"a", "\nb"}},     // only one LF belongs to the line end
        {"a\r\nb\x1A"
         "c\r\nd\r\n",
         {"a", "b"}}, // 0x1A ends the text
        {"\x1A"
         "a\r\n",
         {}},
        {std::string("a\0b\r\n", 5), {std::string("a\0b", 3)}},
        {"caf\xE9\r\n", {"caf\xE9"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadAll(TLineReader::FromText(c.text)), c.lines)
            << testing::PrintToString(c.text);
}

TEST(LineReader, ReadsFilesInBlocksWithoutLosingLongLinesOrSplitLineEnds) {
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/lines.txt";
    const std::string longLine(200000, 'x');
    // A CR LF that straddles the block boundary, and a line much longer than a block.
    const std::string first(64 * 1024 - 1, 'y');
    std::ofstream(path, std::ios::binary) << first << "\r\n" << longLine << "\r\nlast";
    EXPECT_EQ(ReadAll(TLineReader::FromFile(path)), (TLines{first, longLine, "last"}));
}

TEST(LineReader, AFileThatCannotBeOpenedRaisesTheSystemsText) {
    try {
        TLineReader::FromFile("/nonexistent/list.mpl");
        FAIL() << "opened a missing file";
    } catch (const EInOutError& error) {
        EXPECT_STREQ(error.what(), "File not found");
    }
}

TEST(TextLines, EndsEveryLineWithCrLf) {
    EXPECT_EQ(TextLines({}), "");
    EXPECT_EQ(TextLines({"a", "", "b"}), "a\r\n\r\nb\r\n");
}

TEST(PlayListFormat, PairsCaptionsWithPathsAfterTheFirstLine) {
    using TEntries = std::vector<std::pair<std::string, std::string>>;
    const struct {
        std::string text;
        TEntries entries;
    } cases[] = {
        {"Kestrova v1.1 PlayList File\r\n", {}},
        {"", {}},
        {"anything at all\r\nSong\r\n/m/song.mp3\r\n", {{"Song", "/m/song.mp3"}}},
        {"h\r\nA\r\n/a\r\nB\r\n", {{"A", "/a"}, {"B", ""}}}, // odd: the last path is empty
        {"h\r\nA\r\n/a\r\n\x1A"
         "B\r\n/b\r\n",
         {{"A", "/a"}}},
        {"h\r\n\r\n\r\n", {{"", ""}}},
    };
    for (const auto& c : cases) {
        TLineReader reader = TLineReader::FromText(c.text);
        TEntries entries;
        ReadPlayList(reader, [&entries](std::string caption, std::string path) {
            entries.emplace_back(std::move(caption), std::move(path));
        });
        EXPECT_EQ(entries, c.entries) << testing::PrintToString(c.text);
    }
}

TEST(PlayListFormat, WritesTheHeaderThenCaptionAndPathLines) {
    EXPECT_EQ(PlayListFileText({}), "Kestrova v1.1 PlayList File\r\n");
    EXPECT_EQ(PlayListFileText({{"My Song", "/m/a b.mp3"}, {"", "/m/x"}}),
              "Kestrova v1.1 PlayList File\r\nMy Song\r\n/m/a b.mp3\r\n\r\n/m/x\r\n");
}
