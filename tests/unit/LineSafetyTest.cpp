// SPDX-License-Identifier: GPL-3.0-or-later
// What the program's text files cannot hold: captions made one line, and saves that leave out,
// and name, the entries their files could not read back.
#include "core/formats/MplFormat.h"
#include "core/rules/LeftOutNotice.h"
#include "core/text/OneLineText.h"

#include <gtest/gtest.h>

namespace {

using TEntries = std::vector<std::pair<std::string, std::string>>;

// Parses the text with the playlist reader itself and keeps the pairs in the order they are handed
// over, so a comparison with what was written covers captions, paths, count and order at once.
TEntries ReadBack(const std::string& text) {
    TLineReader reader = TLineReader::FromText(text);
    TEntries entries;
    ReadPlayList(reader, [&entries](std::string caption, std::string path) {
        entries.emplace_back(std::move(caption), std::move(path));
    });
    return entries;
}

} // namespace

TEST(OneLineText, LineBreaksAndTheEndOfTextByteBecomeBlanks) {
    // The texts are std::string, not const char*, so that the NUL case can give its length of 8;
    // built from the bare literal it would end after "nul".
    const struct {
        std::string text;
        std::string line;
    } cases[] = {
        {"plain name.mp3", "plain name.mp3"},
        {"cr\rname", "cr name"},
        {"lf\nname", "lf name"},
        {"crlf\r\n", "crlf  "},
        {"eof\x1Aname", "eof name"},
        {"tab\tand\x01 stay", "tab\tand\x01 stay"},
        {"caf\xE9 \xFF", "caf\xE9 \xFF"}, // bytes that are not UTF-8 stay as they are
        {std::string("nul\0kept", 8), std::string("nul\0kept", 8)},
    };
    // Each byte is replaced on its own, so the length stays the same: the CR LF pair in "crlf"
    // becomes two blanks, not one.
    for (const auto& c : cases)
        EXPECT_EQ(OneLineText(c.text), c.line) << testing::PrintToString(c.text);
}

// Each path either reads back exactly as it was written, or is left out and named.
TEST(PlayListFormat, APathTheFileCannotHoldIsLeftOutAndTheRestReadsBackExactly) {
    const struct {
        std::string path;
        bool held;
    } cases[] = {
        {"/m/plain.mp3", true},
        {"/m/with space .mp3", true},
        {"/m/lf\nin the middle.mp3", true}, // a lone LF is an ordinary byte to the reader
        {"\n/m/leading lf.mp3", true},
        {"/m/trailing lf.mp3\n", true},
        {"/m/caf\xE9.mp3", true},
        {"/m/cr\rin the middle.mp3", false},
        {"/m/trailing cr.mp3\r", false},
        {"/m/eof\x1A.mp3", false},
        {"", true},
    };
    TEntries entries;
    TEntries held;
    std::vector<std::size_t> expectedLeftOut;
    for (const auto& c : cases) {
        EXPECT_EQ(PlayListCanHold(c.path), c.held) << testing::PrintToString(c.path);
        // Taken before the entry is added, the size is that entry's own index. The three paths not
        // held come seventh to ninth, so 6, 7 and 8 are expected.
        if (!c.held)
            expectedLeftOut.push_back(entries.size());
        entries.emplace_back("caption " + std::to_string(entries.size()), c.path);
        if (c.held)
            held.push_back(entries.back());
    }
    std::vector<std::size_t> leftOut;
    const std::string text = PlayListFileText(entries, &leftOut);
    EXPECT_EQ(leftOut, expectedLeftOut);
    // Captions carry the index in the full list, so the empty path must come back as "caption 9",
    // right after "caption 5".
    EXPECT_EQ(ReadBack(text), held);
}

TEST(PlayListFormat, ACaptionThatWouldBreakItsLineIsWrittenWithBlanks) {
    std::vector<std::size_t> leftOut;
    // The literal is split after \x1A because a hex escape takes in every hex digit that follows,
    // and "c" is one.
    EXPECT_EQ(ReadBack(PlayListFileText({{"a\rb\x1A"
                                          "c",
                                          "/m/x"},
                                         {"d\ne", "/m/y"}},
                                        &leftOut)),
              (TEntries{{"a b c", "/m/x"}, {"d\ne", "/m/y"}}));
    // A caption is altered rather than refused, so neither entry counts as left out.
    EXPECT_TRUE(leftOut.empty());
}

TEST(LinesThatBreak, FindsTheLinesHoldingAnyOfTheBytes) {
    // The explicit length of 3 keeps the NUL in the set.
    const std::string_view filterBytes{"\r\n\0", 3};
    EXPECT_EQ(
        LinesThatBreak({"wav", "a\nb", "", std::string("n\0l", 3), "c\r", "mp3"}, filterBytes),
        (std::vector<std::size_t>{1, 3, 4}));
    // LF is not in this set, so the first line, index 0, is not reported.
    EXPECT_EQ(LinesThatBreak({"a\nb", "c\x1A", "d\re"}, LineBreakingBytes),
              (std::vector<std::size_t>{1, 2}));
}

TEST(LeftOutNotice, NamesEachEntryWithItsControlBytesVisibleAndCountsTheRest) {
    EXPECT_EQ(LeftOutNotice(QStringLiteral("Left out:"), {"/m/a\rb.mp3", "/m/c\x1A.wav"}),
              QStringLiteral("Left out:\n/m/a\u240Db.mp3\n/m/c\u241A.wav"));
    std::vector<std::string> many;
    for (int i = 0; i < 13; ++i)
        many.push_back("/m/" + std::to_string(i));
    const QString text = LeftOutNotice(QStringLiteral("Left out:"), many);
    EXPECT_TRUE(text.endsWith(QStringLiteral("\n/m/9\n... and 3 more"))) << text.toStdString();
    // One break before each of the ten names shown, 0 to 9, and one before the closing count of
    // the other three.
    EXPECT_EQ(text.count(QLatin1Char('\n')), 11);
}
