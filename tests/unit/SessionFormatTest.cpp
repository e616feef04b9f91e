// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/formats/SessionFormat.h"

#include "core/formats/MplFormat.h"
#include "core/formats/TextLines.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using TEntries = std::vector<std::pair<std::string, std::string>>;

// Builds a session in one expression for the tables below. The row counts from 0, and -1 stands
// for none.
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
    // The three cases cover an empty session, an ordinary one, and one whose captions or paths are
    // empty or hold a line feed and bytes that are not UTF-8.
    const TSession sessions[] = {
        Session({}, -1, 0, false),
        Session({{"One", "/m/1.wav"}, {"Two", "/m/2.mp3"}}, 1, 61500, true),
        Session({{"", "/m/\xE9t\xE9\n.wav"}, {"blank", ""}}, 0, 0, false), // bytes as they are
    };
    for (const TSession& written : sessions) {
        const std::optional<TSession> read = ReadSessionText(SessionFileText(written));
        // The fields are read through the optional below, which is undefined when it is empty, so
        // the test must stop here if the read fails.
        ASSERT_TRUE(read);
        EXPECT_EQ(read->Entries, written.Entries);
        EXPECT_EQ(read->Row, written.Row);
        EXPECT_EQ(read->PositionMs, written.PositionMs);
        EXPECT_EQ(read->Playing, written.Playing);
    }
}

TEST(SessionFormat, TheFileIsAPlaylistThatAnyPlaylistReaderLoads) {
    // The bytes value counts what follows the first line. "One" and its line end take 5 bytes and
    // "/m/1.wav" with its own takes 10, so two such entries give 30.
    const std::string text =
        SessionFileText(Session({{"One", "/m/1.wav"}, {"Two", "/m/2.wav"}}, 1, 5, true));
    EXPECT_EQ(text, "Kestrova v1.1 Session entries=2 bytes=30 row=1 position=5 playing=1\r\n"
                    "One\r\n/m/1.wav\r\nTwo\r\n/m/2.wav\r\n");
    // The same text goes to the plain playlist reader, which must pass over the session's first
    // line and hand on caption and path in pairs.
    TLineReader reader = TLineReader::FromText(text);
    TEntries entries;
    ReadPlayList(reader, [&](std::string caption, std::string path) {
        entries.emplace_back(std::move(caption), std::move(path));
    });
    EXPECT_EQ(entries, (TEntries{{"One", "/m/1.wav"}, {"Two", "/m/2.wav"}}));
}

// A path never holds a NUL (the system ends a name there), so none is among these; a caption
// may hold one and keeps it.
TEST(SessionFormat, EveryEntryComesBackWhateverBytesItsPathOrCaptionHolds) {
    // The explicit length of 17 on the NUL caption keeps the three letters after the NUL; built
    // from the bare literal, the string would end after 13 bytes. The entry "0 1 2" has the shape
    // of the line that introduces an escaped entry, so it checks that ordinary text is not taken
    // for one.
    const TEntries nasty{
        {"cr", "/m/c\rr.wav"},
        {"lf", "/m/l\nf.wav"},
        {"cr lf", "/m/c\r\nrlf.wav"},
        {"ends with cr", "/m/end\r"},
        {"starts with lf", "\n/m/lf"},
        {"end of text", "/m/e\x1Aof.wav"},
        {"only end of text", "\x1A"},
        {"not UTF-8", "/m/\xFF\xFE\xE9.wav"},
        {"leading spaces", "   /m/spaced.wav "},
        {"empty path", ""},
        {"a line end of its own", "\r\n"},
        {"looks like an escaped one", "0 1 2"},
        {std::string("caption\rwith\x1A\0nul", 17), "/m/plain.wav"},
        {"", "/m/empty caption"},
    };
    for (std::size_t row = 0; row < nasty.size(); ++row) {
        // The entry under test sits between two plain ones and is the current row. An escaped
        // entry put back in the wrong place would then show up both in the order and in the row.
        TEntries entries{{"first", "/m/first.wav"}};
        entries.push_back(nasty[row]);
        entries.emplace_back("last", "/m/last.wav");
        const std::string text = SessionFileText(Session(entries, 1, 250, true));
        const std::optional<TSession> read = ReadSessionText(text);
        ASSERT_TRUE(read) << nasty[row].first;
        EXPECT_EQ(read->Entries, entries) << nasty[row].first;
        EXPECT_EQ(read->Row, 1) << nasty[row].first << ": the row stays on its entry";
        EXPECT_EQ(read->PositionMs, 250) << nasty[row].first;
        // Open reads the file as a playlist: it finds the entries its lines can hold, in order.
        TLineReader reader = TLineReader::FromText(text);
        TEntries loaded;
        ReadPlayList(reader, [&](std::string caption, std::string path) {
            loaded.emplace_back(std::move(caption), std::move(path));
        });
        TEntries plain;
        // An entry is left out when either its caption or its path cannot be held, as the reader
        // takes the two lines as a pair. The entries that remain keep their order.
        for (const auto& entry : entries)
            if (PlayListCanHold(entry.first) && PlayListCanHold(entry.second))
                plain.push_back(entry);
        EXPECT_EQ(loaded, plain) << nasty[row].first;
    }
    // Such an entry follows the lines, after the end-of-text byte that ends a playlist reader's
    // text, with the sizes of its caption and path.
    EXPECT_EQ(SessionFileText(Session({{"a", "/m/a"}, {"cr", "/m/c\rr"}}, 1, 0, false)),
              "Kestrova v1.1 Session entries=2 bytes=27 row=1 position=0 playing=0 escaped=1\r\n"
              "a\r\n/m/a\r\n\x1A"
              "1 2 6\r\ncr/m/c\rr\r\n");
    // All of them at once, the row on one that needs escaping and on one that does not.
    for (const int row : {0, 7, 8, 13}) {
        // Escaped entries are stored after the plain ones, so an entry's place in the file can
        // differ from its row. Row 0 holds a CR and row 13 is the last of the list; both must come
        // back as the same number.
        const std::optional<TSession> read =
            ReadSessionText(SessionFileText(Session(nasty, row, 0, false)));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->Entries, nasty);
        EXPECT_EQ(read->Row, row);
    }
}

TEST(SessionFormat, ADamagedFileGivesTheEntriesReadWholeBeforeTheDamageAndCountsTheRest) {
    const TEntries five{
        {"One", "/m/1"}, {"Two", "/m/2"}, {"Three", "/m/3"}, {"Four", "/m/4"}, {"Five", "/m/5"}};
    // The current row is 1, "Two", so the cases below can tell whether it survives the damage.
    const std::string whole = SessionFileText(Session(five, 1, 700, true));
    const TEntries escapedToo{{"One", "/m/1"},
                              {"CR", "/m/c\rr"},
                              {"Three", "/m/3"},
                              {"EOF", "/m/e\x1A"},
                              {"Five", "/m/5"}};
    // The two escaped entries follow the plain lines, each introduced by its row, caption size and
    // path size. "EOF" with the path "/m/e" and an end-of-text byte is introduced by "3 3 5", a
    // mark that one case below cuts at.
    const std::string withEscapes = SessionFileText(Session(escapedToo, 4, 0, false));
    // Gives the text before the first place where the mark occurs. A mark that does not occur
    // would give the whole text, undamaged, so the marks must match what the writer produced.
    const auto upTo = [](const std::string& text, const char* what) {
        return text.substr(0, text.find(what));
    };
    // The count must not exceed the number of entries. The cast is there because iterator offsets
    // are signed.
    const auto first = [](const TEntries& entries, std::size_t count) {
        return TEntries(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(count));
    };
    // In each case kept and lost add up to the five entries the first line announces; the sixth
    // entry of "one entry too many" is not counted. Row 1 stays while "Two" is kept and otherwise
    // reads as -1. Reading does not pick up again after damage: behind the zeroed block "Four" and
    // "Five" are intact, yet they count among the 3 lost. With the escaped entries damaged the
    // plain ones are still kept, but the written row 4 lies beyond the three or four left, and -1
    // is expected.
    const struct {
        const char* name;
        std::string text;
        TEntries kept;
        long long lost;
        int row;
    } cases[] = {
        {"cut in a path", upTo(whole, "/m/3") + "/m/", first(five, 2), 3, 1},
        {"cut in a caption", upTo(whole, "Four") + "Fo", first(five, 3), 2, 1},
        {"cut between the lines of an entry", upTo(whole, "/m/4"), first(five, 3), 2, 1},
        {"cut after an entry", upTo(whole, "Four"), first(five, 3), 2, 1},
        {"cut in a line end", upTo(whole, "Two") + "Two\r\n/m/2\r", first(five, 1), 4, -1},
        {"nothing after the first line", upTo(whole, "One"), {}, 5, -1},
        {"garbage after two entries", upTo(whole, "Three") + "\x7F\x45LF\x02\x01", first(five, 2),
         3, 1},
        {"zeros after two entries, the size kept",
         upTo(whole, "Three") + std::string(whole.size() - upTo(whole, "Three").size(), '\0'),
         first(five, 2), 3, 1},
        {"a zeroed block that holds line ends",
         upTo(whole, "Three") + std::string("\0\0\r\n\0\0\0\r\n", 9) +
             whole.substr(whole.find("Four")),
         first(five, 2), 3, 1},
        {"an end of text in a line", upTo(whole, "Four") + "Fo\x1Aur\r\n/m/4\r\nFive\r\n/m/5\r\n",
         first(five, 3), 2, 1},
        {"one entry too many", whole + "Six\r\n/m/6\r\n", five, 0, 1},
        {"escaped entries cut off", upTo(withEscapes, "\x1A"),
         TEntries{{"One", "/m/1"}, {"Three", "/m/3"}, {"Five", "/m/5"}}, 2, -1},
        {"the second escaped entry cut", upTo(withEscapes, "3 3 5") + "3 3",
         TEntries{{"One", "/m/1"}, {"CR", "/m/c\rr"}, {"Three", "/m/3"}, {"Five", "/m/5"}}, 1, -1},
        {"garbage in place of the escaped entries", upTo(withEscapes, "\x1A") + "\x1Azz\r\n",
         TEntries{{"One", "/m/1"}, {"Three", "/m/3"}, {"Five", "/m/5"}}, 2, -1},
    };
    for (const auto& c : cases) {
        // ReadSessionParts salvages what it can and reports the damage through Whole and Lost,
        // while ReadSessionText, checked below on the same text, accepts a whole session or
        // nothing.
        const std::optional<TSessionRead> read = ReadSessionParts(c.text);
        ASSERT_TRUE(read) << c.name;
        EXPECT_FALSE(read->Whole) << c.name;
        EXPECT_EQ(read->Session.Entries, c.kept) << c.name;
        EXPECT_EQ(read->Lost, c.lost) << c.name;
        EXPECT_EQ(read->Session.Row, c.row) << c.name;
        EXPECT_FALSE(ReadSessionText(c.text)) << c.name << ": no whole session";
        // What was kept is a session of its own again.
        const std::optional<TSession> again = ReadSessionText(SessionFileText(read->Session));
        ASSERT_TRUE(again) << c.name;
        EXPECT_EQ(again->Entries, c.kept) << c.name;
    }
    // The undamaged text is the counterpart to the cases above: nothing is lost, and the escaped
    // entries return to rows 1 and 3 between the plain ones.
    const std::optional<TSessionRead> read = ReadSessionParts(withEscapes);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->Whole);
    EXPECT_EQ(read->Lost, 0);
    EXPECT_EQ(read->Session.Entries, escapedToo);
}

// The session files the player wrote before escaped entries were kept read as they always did.
TEST(SessionFormat, ASessionOfTheFormerFormatStillReads) {
    // The text is spelled out instead of taken from the writer, so a change to the writer cannot
    // change what this test demands of the reader. It has no "escaped" value, which must therefore
    // stay optional.
    const std::string former = "Kestrova v1.1 Session entries=2 bytes=30 row=1 position=5 "
                               "playing=1\r\nOne\r\n/m/1.wav\r\nTwo\r\n/m/2.wav\r\n";
    const std::optional<TSession> read = ReadSessionText(former);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Entries, (TEntries{{"One", "/m/1.wav"}, {"Two", "/m/2.wav"}}));
    EXPECT_EQ(read->Row, 1);
    EXPECT_EQ(read->PositionMs, 5);
    EXPECT_TRUE(read->Playing);
}

TEST(SessionFormat, AFileThatIsNotAWholeSessionIsRefused) {
    const std::string whole =
        SessionFileText(Session({{"One", "/m/1.wav"}, {"Two", "/m/2.wav"}}, 0, 0, false));
    // Cutting 3 bytes takes the last line end and one letter of the path. The case with 9 entries
    // gives its 8 bytes correctly, but an entry needs at least 4 bytes for its two line ends, so 9
    // of them need 36 or more. The last case claims 2 escaped entries out of 1.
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
        {"more escaped entries than entries",
         "Kestrova v1.1 Session entries=1 bytes=4 escaped=2\r\n\r\n\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(ReadSessionText(c.text)) << c.name;
    // Of these, only those with a first line of their own are no session at all; the others are
    // damaged ones.
    for (const char* none : {"empty", "a playlist file", "a count that is no number",
                             "a count larger than the bytes can hold", "no count",
                             "more escaped entries than entries"}) {
        // The cases are found by name so that their texts are not written twice.
        const auto found = std::find_if(std::begin(cases), std::end(cases),
                                        [&](const auto& c) { return std::string(c.name) == none; });
        // A misspelled name would give the end iterator, which must not be dereferenced below.
        ASSERT_NE(found, std::end(cases)) << none;
        EXPECT_FALSE(ReadSessionParts(found->text)) << none;
    }
}

TEST(SessionFormat, ARowOrPositionOutOfRangeReadsAsNone) {
    // These are 11 bytes, 5 for the caption line and 6 for the path line, matching the bytes value
    // in the first line built below.
    const std::string body = "One\r\n/m/1\r\n";
    // With one entry, row 0 is the sole valid row: 1 is just past the end and -7 lies before it,
    // and both read as -1. A negative position and 3000000000, which is more than a 32-bit int
    // holds, both read as 0. The session itself is still accepted.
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
        // The first line is put together by hand because a session's int position could not carry
        // 3000000000 through the writer.
        const std::string text = std::string("Kestrova v1.1 Session entries=1 bytes=11 ") +
                                 c.values + " playing=1\r\n" + body;
        const std::optional<TSession> read = ReadSessionText(text);
        ASSERT_TRUE(read) << c.values;
        EXPECT_EQ(read->Row, c.row) << c.values;
        EXPECT_EQ(read->PositionMs, c.position) << c.values;
    }
}
