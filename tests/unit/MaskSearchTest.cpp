// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rules/MaskSearch.h"

#include <gtest/gtest.h>

using TMasks = std::vector<std::string>;

// A text is cut at commas and semicolons, each piece is trimmed of blanks, tabs and carriage
// returns, and the results are sorted without regard to case: byte order would put "Beta" before
// "alpha".
TEST(ParseMasks, SplitsTrimsFoldsExpandsAndSorts) {
    const struct {
        const char* text;
        // With expand, "a" becomes "*a*", "beat?" only gains a star at its end, and "x*.mp3" stays
        // as it is. A wholly empty text gives "*", while an empty piece between two separators
        // gives "**".
        bool expand;
        bool caseSensitive;
        TMasks masks;
    } cases[] = {
        {"", true, false, {"*"}},
        {"*.MP3, *.wav", false, false, {"*.mp3", "*.wav"}},
        {"*.MP3, *.wav", false, true, {"*.MP3", "*.wav"}},
        {"a;b", true, false, {"*a*", "*b*"}},
        {"a;b", false, false, {"a", "b"}},
        {"beat?", true, false, {"beat?*"}},
        {"x*.mp3", true, false, {"x*.mp3"}},
        {"*.mp3;;*.wav", true, false, {"**", "*.mp3", "*.wav"}},
        {"*.mp3;;*.wav", false, false, {"", "*.mp3", "*.wav"}},
        {" \t*.ogg \r;*.OGG;",
         false,
         false,
         {"*.ogg", "*.ogg"}}, // both stay: they came in before the sort
        {"Zed;alpha;Beta", false, true, {"alpha", "Beta", "Zed"}},
        {"ÉTÉ*", false, false, {"été*"}},
    };
    for (const auto& c : cases) {
        TMaskList list;
        // The mask added beforehand must be gone afterwards: a parse replaces what the list held.
        list.Add("left over");
        ParseMasks(c.text, list, c.expand, c.caseSensitive);
        EXPECT_EQ(list.Masks(), c.masks) << c.text;
    }
}

TEST(ParseMasks, AParsedListIgnoresMasksItAlreadyHolds) {
    TMaskList list;
    ParseMasks("*.mp3;*.wav", list, false, false);
    // Once sorted, the list drops a mask it holds in another case, and "*.au" goes to its sorted
    // place, not to the end.
    list.Add("*.MP3");
    list.Add("*.au");
    EXPECT_EQ(list.Masks(), (TMasks{"*.au", "*.mp3", "*.wav"}));
}

// After a star, the text up to the next wildcard is taken where it first occurs, with no second
// try. In "song.mp3.mp3" the ".mp3" is found at index 4, which leaves four characters over, so an
// exact match fails.
TEST(MatchMask, FollowsTheWildcardsAsTheyAreWalked) {
    const struct {
        const char* name;
        const char* mask;
        // When exact, the mask must use up the whole name; otherwise "beat" may lie anywhere
        // within it.
        bool exact;
        bool matches;
    } cases[] = {
        {"readme.txt", "*.*", true, true},
        {"readme", "*.*", true, false},
        {"readme", "*", true, true},
        {"song.mp3", "*.mp3", true, true},
        {"song.mp3.mp3", "*.mp3", true, false}, // the run is taken at its first occurrence
        {"song.mp3", "so?g.mp3", true, true},
        {"song.mp3", "song.mp?", true, true},
        {"song.mp3", "song.mp3?", true, false},
        {"xaxb", "*a*b", true, true},
        {"xabx", "*a*b", true, false},
        {"the beat.mp3", "beat", false, true},
        {"the beat.mp3", "beat", true, false},
        {"beat", "beat", true, true},
        {"anything", "", false, false},
        {"anything", "**", true, true},
        {"ab", "a*", true, true},
        {"a", "a?", true, false},
        {"song.mp3", "*song*", true, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchMask(c.name, c.mask, c.exact), c.matches)
            << c.name << " ~ " << c.mask << (c.exact ? " exact" : "");
}

TEST(MatchAnyMask, FoldsTheNameAndTriesEachMask) {
    TMaskList list;
    ParseMasks("*.mp3,*.WAV", list, true, false);
    EXPECT_TRUE(MatchAnyMask("SONG.MP3", &list, true, false));
    EXPECT_TRUE(MatchAnyMask("take.Wav", &list, true, false));
    // The masks were folded when parsed, so a name that keeps its capitals cannot meet "*.mp3".
    EXPECT_FALSE(MatchAnyMask("SONG.MP3", &list, true, true)) << "case kept";
    EXPECT_FALSE(MatchAnyMask("notes.txt", &list, true, false));
    EXPECT_TRUE(MatchAnyMask("Été.mp3", &list, true, false));

    // The empty name matches whatever the list is, null included; a name with text fails against
    // both an empty and a null list.
    TMaskList empty;
    EXPECT_TRUE(MatchAnyMask("", &empty, true, false)) << "an empty name matches even no masks";
    EXPECT_TRUE(MatchAnyMask("", nullptr, true, false));
    EXPECT_FALSE(MatchAnyMask("song.mp3", &empty, true, false));
    EXPECT_FALSE(MatchAnyMask("song.mp3", nullptr, true, false));

    TMaskList all;
    // The empty piece becomes "**", which lets every name through.
    ParseMasks("*.mp3;;*.wav", all, true, false);
    EXPECT_TRUE(MatchAnyMask("whatever", &all, true, false));
}

TEST(FoldCase, LowersByTheLocaleUnlessCaseMatters) {
    EXPECT_EQ(FoldCase("Song.MP3", false), "song.mp3");
    EXPECT_EQ(FoldCase("Song.MP3", true), "Song.MP3");
    EXPECT_EQ(FoldCase("ÄRGER.Ogg", false), "ärger.ogg");
    // The lone byte is no valid UTF-8 and stays, yet the ASCII letters around it are still
    // lowered.
    EXPECT_EQ(FoldCase("CAF\xC9.MP3", false), "caf\xC9.mp3") << "bytes that are not UTF-8 stay";
}
