// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/tags/TagSort.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

// Checks the sorting of tag columns, the time texts, the choice of replay gain and the store that
// holds the tags. The sort tests build values with Number, Text and None and compare the order as
// a list of earlier positions. The others put a TTagText into a TTagStore and work on the record
// it finds for that row. A row is known to the store by the address of an int, so the int's value
// plays no part, but it has to stay where it is while in use.
TTagSortValue Number(std::int64_t n) {
    return {true, n, {}};
}
// The number stays 0, just as TagSortValueOf leaves it for a text field.
TTagSortValue Text(const char* text) {
    return {true, 0, text};
}
// A value left at its defaults stands for an unknown tag, which sorts last in both directions.
const TTagSortValue None{};

// Values in the order a sort gives them, named by their place before it.
std::vector<int> Sorted(const std::vector<TTagSortValue>& values, bool descending) {
    return TagSortOrder(values, descending);
}

} // namespace

TEST(TagSort, ColumnsSortByValueStablyWithUnknownValuesLast) {
    // Texts are compared by the rules of the default locale, so it is fixed here to keep the
    // machine's own settings out of the result.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const struct {
        const char* name;
        std::vector<TTagSortValue> values;
        // Descending is not the ascending order read backwards: 3, 1, 3, 1 gives 1, 3, 0, 2
        // ascending and 0, 2, 1, 3 descending, so equal values stay in their first order both
        // ways.
        bool descending;
        // Each number is the place a value had before the sort: 10, 2, 1 gives 2, 1, 0, as the
        // smallest stood at place 2.
        std::vector<int> order;
    } cases[] = {
        {"track numbers as numbers, not texts",
         {Number(10), Number(2), Number(1)},
         false,
         {2, 1, 0}},
        {"lengths as durations",
         {Number(61'000), Number(59'999), Number(600'000)},
         false,
         {1, 0, 2}},
        {"equal values keep their order",
         {Number(3), Number(1), Number(3), Number(1)},
         false,
         {1, 3, 0, 2}},
        {"descending keeps equal values in order",
         {Number(3), Number(1), Number(3), Number(1)},
         true,
         {0, 2, 1, 3}},
        {"unknown last ascending", {None, Number(5), None, Number(4)}, false, {3, 1, 0, 2}},
        {"unknown last descending too", {None, Number(5), None, Number(4)}, true, {1, 3, 0, 2}},
        {"texts by collation, letter before case",
         {Text("beta"), Text("Alpha"), Text("alpha")},
         false,
         {2, 1, 0}},
        {"texts that collate equal keep their order",
         {Text("b"), Text("a"), Text("b")},
         true,
         {0, 2, 1}},
        {"empty list", {}, false, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Sorted(c.values, c.descending), c.order) << c.name;
}

TEST(TagSort, SortValuesComeFromTheFieldOfTheRecord) {
    TTagStore store;
    TTagText tags;
    tags.Artist = "Someone";
    tags.Track = 7;
    tags.LengthMs = 1234;
    const int row = 0;
    store.Set(&row, tags);
    const TTagRecord* record = store.Find(&row);
    ASSERT_NE(record, nullptr);
    const struct {
        TTagField field;
        // An album or year that was never set counts as unknown, not as an empty text or the
        // number 0 to be sorted among the others.
        bool known;
        std::int64_t number;
        std::string text;
    } cases[] = {{TTagField::Artist, true, 0, "Someone"},
                 {TTagField::Track, true, 7, ""},
                 {TTagField::Length, true, 1234, ""},
                 {TTagField::Album, false, 0, ""},
                 {TTagField::Year, false, 0, ""}};
    for (const auto& c : cases) {
        const TTagSortValue value = TagSortValueOf(store, record, c.field);
        EXPECT_EQ(value.Known, c.known) << int(c.field);
        EXPECT_EQ(value.Number, c.number) << int(c.field);
        EXPECT_EQ(value.Text, c.text) << int(c.field);
    }
    // A row without a record gives an unknown value, so it sorts with the rows that lack the tag.
    EXPECT_FALSE(TagSortValueOf(store, nullptr, TTagField::Artist).Known);
}

TEST(TagSort, DurationsAndTheTimeDisplayRead) {
    // Parts of a second are dropped, not rounded: 61'500 gives 1:01. Hours appear from 3'600'000
    // on, and the minutes then get two digits: 36'061'000 is ten hours and 61 seconds, so
    // 10:01:01.
    const struct {
        std::int64_t ms;
        const char* text;
    } durations[] = {
        {0, "0:00"},          {999, "0:00"},          {61'500, "1:01"},        {600'000, "10:00"},
        {3'599'999, "59:59"}, {3'600'000, "1:00:00"}, {36'061'000, "10:01:01"}};
    for (const auto& d : durations)
        EXPECT_EQ(TagDurationText(d.ms), d.text) << d.ms;
    // 65 of 200 seconds, then the total of two hours in brackets. Without a position only the
    // total is shown, and false as the last argument adds the plus sign.
    EXPECT_EQ(TimeDisplayText(65'000, 200'000, 7'200'000, true), "1:05 / 3:20  [2:00:00]");
    EXPECT_EQ(TimeDisplayText(std::nullopt, 0, 61'000, false), "[1:01+]");
}

TEST(TagSort, AutoGainTakesTheAlbumOnlyInOrderWithinAnAlbumThatHasItsGain) {
    TTagStore store;
    // The row is taken by reference, so its address is that of the caller's variable; a copy would
    // give the store the address of something gone after the call.
    const auto make = [&](const int& row, const char* album, bool albumGain) {
        TTagText tags;
        tags.Album = album;
        tags.AlbumGain = albumGain;
        store.Set(&row, tags);
        return store.Find(&row);
    };
    // Four ints with the same value are four rows, because only their addresses count.
    const int a = 0, b = 0, c = 0, d = 0;
    // This pointer is used after more rows are set, so the test relies on records staying in place
    // as the store grows.
    const TTagRecord* one = make(a, "First", true);
    const TTagRecord* two = make(b, "First", true);
    const TTagRecord* other = make(c, "Second", true);
    const TTagRecord* noGain = make(d, "First", false);
    const struct {
        const char* name;
        bool shuffled;
        // A null neighbour means there is none on that side, and a null entry means its tags are
        // not known yet.
        const TTagRecord *entry, *previous, *next;
        TReplayGainMode mode;
    } cases[] = {
        {"shuffled plays each track's own", true, one, two, two, TReplayGainMode::Track},
        {"in order beside its album", false, one, nullptr, two, TReplayGainMode::Album},
        {"in order after its album", false, two, one, nullptr, TReplayGainMode::Album},
        {"alone among other albums", false, one, other, other, TReplayGainMode::Track},
        {"no album gain", false, noGain, one, two, TReplayGainMode::Track},
        {"not known yet: the order decides", false, nullptr, one, two, TReplayGainMode::Album},
    };
    // The entry without album gain has the same album as both its neighbours, so the missing gain
    // alone turns its result to Track.
    for (const auto& k : cases)
        EXPECT_EQ(AutoGainMode(k.shuffled, store, k.entry, k.previous, k.next), k.mode) << k.name;
}

TEST(TagStore, SharesRepeatedTextsAndGivesEveryFieldBack) {
    TTagStore store;
    // The vector has its full size from the start; growing it would move the ints and so change
    // the rows' addresses.
    std::vector<int> rows(100);
    for (int i = 0; i < 100; ++i) {
        TTagText tags;
        tags.Title = "Song " + std::to_string(i);
        // Ten rows in a row share a band and an album: rows 0 to 9 have "Band 0", and row 10
        // begins "Band 1".
        tags.Artist = "Band " + std::to_string(i / 10);
        tags.Album = "Album " + std::to_string(i / 10);
        tags.Track = static_cast<std::uint32_t>(i % 10 + 1);
        tags.LengthMs = 1000u * static_cast<std::uint32_t>(i);
        tags.AlbumGain = i % 2;
        store.Set(&rows[static_cast<std::size_t>(i)], tags);
        EXPECT_EQ(store.Text(*store.Find(&rows[static_cast<std::size_t>(i)])), tags);
    }
    const TTagRecord* first = store.Find(&rows[0]);
    const TTagRecord* ninth = store.Find(&rows[9]);
    EXPECT_EQ(first->Artist, ninth->Artist);
    EXPECT_NE(first->Artist, store.Find(&rows[10])->Artist);
    EXPECT_EQ(store.FieldText(*ninth, TTagField::Title), "Song 9");
    // Row 9 has track 9 % 10 + 1, which is 10.
    EXPECT_EQ(store.ShownText(*ninth, TTagField::Track), "10");
    // Row 0 has length 0, which is shown as nothing, although TagDurationText would give "0:00"
    // for it.
    EXPECT_EQ(store.ShownText(*first, TTagField::Length), "");
    EXPECT_EQ(store.ShownText(*ninth, TTagField::Length), "0:09");
    store.Forget(&rows[0]);
    EXPECT_EQ(store.Find(&rows[0]), nullptr);
    EXPECT_EQ(store.Size(), 99u);
}

TEST(TagStore, PlainTextsOfAnyLengthComeBackWhole) {
    TPlainTexts texts;
    // The lengths run from nothing to 20000, with the neighbours 127 and 128 in between, so a text
    // cut or run together at some length would show.
    const std::vector<std::string> kept{"", "a", std::string(127, 'x'), std::string(128, 'y'),
                                        std::string(20000, 'z')};
    std::vector<std::uint32_t> numbers;
    // All the texts are kept before the first is asked for, so one that was disturbed by a later
    // text would fail below.
    for (const std::string& text : kept)
        numbers.push_back(texts.Keep(text));
    for (std::size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(texts.Text(numbers[i]), kept[i]) << i;
}
