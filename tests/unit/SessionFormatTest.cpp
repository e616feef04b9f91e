#include "core/formats/SessionFormat.h"

#include "core/formats/MplFormat.h"
#include "core/formats/TextLines.h"

#include <gtest/gtest.h>

namespace {

using TEntries = std::vector<std::pair<std::string, std::string>>;

TSession Session(TEntries entries, int row, int position, bool playing) {
    TSession session;
    session.Entries = std::move(entries);
    session.Row = row;
    session.PositionMs = position;
    session.Playing = playing;
    return session;
}

} // namespace

TEST(SessionFormat, ASessionReadsBackAsItWasWritten) {
    const TSession sessions[] = {
        Session({}, -1, 0, false),
        Session({{"One", "/m/1.wav"}, {"Two", "/m/2.mp3"}}, 1, 61500, true),
        Session({{"", "/m/\xE9t\xE9\n.wav"}, {"blank", ""}}, 0, 0, false), // bytes as they are
    };
    for (const TSession& written : sessions) {
        const std::optional<TSession> read = ReadSessionText(SessionFileText(written));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->Entries, written.Entries);
        EXPECT_EQ(read->Row, written.Row);
        EXPECT_EQ(read->PositionMs, written.PositionMs);
        EXPECT_EQ(read->Playing, written.Playing);
    }
}

TEST(SessionFormat, TheFileIsAPlaylistThatAnyPlaylistReaderLoads) {
    const std::string text =
        SessionFileText(Session({{"One", "/m/1.wav"}, {"Two", "/m/2.wav"}}, 1, 5, true));
    EXPECT_EQ(text, "Kestrova v1.1 Session entries=2 bytes=30 row=1 position=5 playing=1\r\n"
                    "One\r\n/m/1.wav\r\nTwo\r\n/m/2.wav\r\n");
    TLineReader reader = TLineReader::FromText(text);
    TEntries entries;
    ReadPlayList(reader, [&](std::string caption, std::string path) {
        entries.emplace_back(std::move(caption), std::move(path));
    });
    EXPECT_EQ(entries, (TEntries{{"One", "/m/1.wav"}, {"Two", "/m/2.wav"}}));
}

TEST(SessionFormat, AnEntryThePlaylistCannotHoldIsLeftOutAndTheRowFollowsItsEntry) {
    const TEntries entries{{"a", "/m/a"}, {"cr", "/m/c\rr"}, {"b", "/m/b"}};
    const struct {
        int row;
        int readRow;
    } cases[] = {{0, 0}, {1, -1}, {2, 1}, {-1, -1}};
    for (const auto& c : cases) {
        const std::optional<TSession> read =
            ReadSessionText(SessionFileText(Session(entries, c.row, 0, false)));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->Entries, (TEntries{{"a", "/m/a"}, {"b", "/m/b"}}));
        EXPECT_EQ(read->Row, c.readRow) << "row " << c.row;
    }
}

TEST(SessionFormat, AFileThatIsNotAWholeSessionIsRefused) {
    const std::string whole =
        SessionFileText(Session({{"One", "/m/1.wav"}, {"Two", "/m/2.wav"}}, 0, 0, false));
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"a playlist file", "Kestrova v1.1 PlayList File\r\nOne\r\n/m/1.wav\r\n"},
        {"cut in the last line", whole.substr(0, whole.size() - 3)},
        {"cut after an entry", whole.substr(0, whole.find("Two"))},
        {"one line too many", whole + "Three\r\n"},
        {"a count that is no number",
         "Kestrova v1.1 Session entries=x bytes=0 row=0 position=0 playing=0\r\n"},
        {"a count larger than the bytes can hold",
         "Kestrova v1.1 Session entries=9 bytes=8 row=0 position=0 playing=0\r\n\r\n\r\n\r\n\r\n"},
        {"no count", "Kestrova v1.1 Session bytes=0\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(ReadSessionText(c.text)) << c.name;
}

TEST(SessionFormat, ARowOrPositionOutOfRangeReadsAsNone) {
    const std::string body = "One\r\n/m/1\r\n";
    const struct {
        const char* values;
        int row;
        int position;
    } cases[] = {
        {"row=1 position=-5", -1, 0},
        {"row=-7 position=3000000000", -1, 0},
        {"row=0 position=42", 0, 42},
    };
    for (const auto& c : cases) {
        const std::string text = std::string("Kestrova v1.1 Session entries=1 bytes=11 ") +
                                 c.values + " playing=1\r\n" + body;
        const std::optional<TSession> read = ReadSessionText(text);
        ASSERT_TRUE(read) << c.values;
        EXPECT_EQ(read->Row, c.row) << c.values;
        EXPECT_EQ(read->PositionMs, c.position) << c.values;
    }
}
