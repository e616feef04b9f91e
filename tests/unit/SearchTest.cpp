// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rows/SearchIndex.h"
#include "core/text/SearchFolding.h"
#include "support/ListItemsCaptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

const TSearchFolding English{QLocale(QLocale::English, QLocale::UnitedKingdom)};

bool Matches(const std::string& caption, const std::string& path, const std::string& query) {
    return HoldsEveryWord(English.Fold(caption + "\n" + path), SearchWords(English, query));
}

void AddRow(TListItems& items, const std::string& caption, const std::string& path) {
    TListItem* row = items.Add();
    row->SetCaption(caption);
    row->SetSubItems({path});
}

// Tags the test sets, standing in for a tag reader.
class TTestTags : public TSearchTags {
public:
    std::string Text(const TListItem& row) const override {
        return row.Caption() == "Untitled" ? Tag : std::string();
    }
    std::uint64_t Stamp() const override { return Changes; }
    std::string Tag;
    std::uint64_t Changes = 0;
};

std::vector<std::uint32_t> FindNow(TSearchIndex& index, const std::string& query) {
    while (!index.Build(std::chrono::milliseconds(5))) {
    }
    return index.Find(query)->Places();
}

} // namespace

TEST(SearchRule, EveryWordAnywhereInAnyOrderCaseAndAccentsFolded) {
    const struct {
        const char* Name;
        std::string Caption;
        std::string Path;
        std::string Query;
        bool Found;
    } cases[] = {
        {"one word of the caption", "Harbour Lights Zebra", "/m/a.mp3", "lights", true},
        {"words in another order", "Harbour Lights Zebra", "/m/a.mp3", "zebra harbour", true},
        {"part of a word", "Harbour Lights Zebra", "/m/a.mp3", "lights zeb", true},
        {"one word missing", "Harbour Lights", "/m/a.mp3", "lights zeb", false},
        {"case ignored both ways", "harbour LIGHTS", "/m/a.mp3", "Lights HARB", true},
        {"accent in the caption", "Élan Vital", "/m/a.mp3", "elan", true},
        {"accent in the query", "Cafe del Mar", "/m/a.mp3", "café", true},
        {"upper case accent", "ÉCOLE", "/m/a.mp3", "école", true},
        {"German umlaut", "Über Alles", "/m/a.mp3", "uber", true},
        {"a word from the path", "Track 01", "/music/Vivaldi/Seasons/01.flac", "vivaldi track",
         true},
        {"a word spanning caption and path", "Track", "/m/x.mp3", "track/m", false},
        {"the path's folder and name", "x", "/music/Jazz Hits/Blue.ogg", "jazz blue.ogg", true},
        {"white space around and between", "Blue Train", "/m/a.mp3", "  blue \t train  ", true},
        {"no words finds all", "anything", "/m/a.mp3", "   ", true},
        {"a letter not there", "Blue Train", "/m/a.mp3", "q", false},
        {"a digit", "Track 7", "/m/a.mp3", "7", true},
        {"bytes that are not UTF-8 do not stop the rest", "\xff\xfe Song", "/m/a.mp3", "song",
         true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Matches(c.Caption, c.Path, c.Query), c.Found) << c.Name;
}

TEST(SearchRule, FoldingFollowsTheLocale) {
    const TSearchFolding turkish{QLocale(QLocale::Turkish, QLocale::Turkey)};
    // Turkish lower-cases the dotted capital I to a plain i, and the dotless capital to ı.
    EXPECT_EQ(turkish.Fold("İSTANBUL"), "istanbul");
    EXPECT_EQ(turkish.Fold("IRMAK"), "ırmak");
    EXPECT_EQ(English.Fold("IRMAK"), "irmak");
}

TEST(SearchIndex, FindsTheRowsInListOrderAndRefinesAsTheQueryGrows) {
    TListItems items;
    AddRow(items, "Harbour Lights", "/m/1.mp3");
    AddRow(items, "Zebra Crossing", "/m/2.mp3");
    AddRow(items, "Harbour Lights Zebra", "/m/3.mp3");
    AddRow(items, "Northern Lights", "/m/zebra/4.mp3");
    TSearchIndex index(items, English);
    EXPECT_FALSE(index.Current());
    const struct {
        const char* Query;
        std::vector<std::uint32_t> Found;
    } typed[] = {
        {"l", {0, 2, 3}},
        {"li", {0, 2, 3}},
        {"lights", {0, 2, 3}},
        {"lights z", {2, 3}},
        {"lights zeb", {2, 3}},
        {"lights zeb h", {2, 3}},
        {"lights zeb ha", {2}},
        {"lights zeb", {2, 3}},
        {"zeb", {1, 2, 3}},
        {"", {0, 1, 2, 3}},
        {"xyz", {}},
    };
    for (const auto& step : typed)
        EXPECT_EQ(FindNow(index, step.Query), step.Found) << step.Query;
}

TEST(SearchIndex, FindsWordsInTheFolderOfEachRowAndAcrossItsLastSlash) {
    TListItems items;
    AddRow(items, "01", "/music/Vivaldi/Seasons/01 Spring.flac");
    AddRow(items, "02", "/music/Vivaldi/Seasons/02 Summer.flac");
    AddRow(items, "03", "/music/Bach/Suites/03 Spring.flac");
    AddRow(items, "04", "no folder at all");
    AddRow(items, "05", "/music/Vivaldi/Seasons/05 Winter.flac");
    TSearchIndex index(items, English);
    const struct {
        const char* Query;
        std::vector<std::uint32_t> Found;
    } cases[] = {
        {"vivaldi", {0, 1, 4}},
        {"seasons spring", {0}},
        {"spring", {0, 2}},
        {"seasons/01", {0}},
        {"s/0", {0, 1, 2, 4}},
        {"/music/bach/", {2}},
        {"suites/03 spring.flac", {2}},
        {"seasons/01 summer", {}},
        {"folder", {3}},
        {"/", {0, 1, 2, 4}},
        {"vivaldi/seasons/02", {1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindNow(index, c.Query), c.Found) << c.Query;
        for (std::uint32_t row = 0; row < 5; ++row) {
            const bool found = std::find(c.Found.begin(), c.Found.end(), row) != c.Found.end();
            EXPECT_EQ(Matches(items.Item(static_cast<int>(row))->Caption(),
                              items.Item(static_cast<int>(row))->SubItem(0), c.Query),
                      found)
                << "the index finds what the rule says: " << c.Query << " row " << row;
        }
    }
}

TEST(SearchIndex, IsMadeAgainWhenRowsOrTheirTextsOrTagsChange) {
    TListItems items;
    AddRow(items, "Blue Train", "/m/1.mp3");
    AddRow(items, "Untitled", "/m/2.mp3");
    TTestTags tags;
    TSearchIndex index(items, English, &tags);
    const std::vector<std::function<void()>> changes{
        [&] { items.Item(0)->SetCaption("Red Train"); },
        [&] { items.Item(1)->SetSubItems({"/m/red/2.mp3"}); },
        [&] { items.Delete(0); },
        [&] {
            tags.Tag = "Red Album";
            ++tags.Changes;
        },
    };
    const std::vector<std::vector<std::uint32_t>> redFound{{0}, {0, 1}, {0}, {0}};
    ASSERT_EQ(FindNow(index, "red"), std::vector<std::uint32_t>{});
    for (std::size_t i = 0; i < changes.size(); ++i) {
        changes[i]();
        EXPECT_FALSE(index.Current()) << i;
        EXPECT_EQ(index.Find("red")->Count(), 0U) << "a stale index finds nothing, " << i;
        EXPECT_EQ(FindNow(index, "red"), redFound[i]) << i;
    }
}

TEST(SearchIndex, ABuildInSlicesStartsAgainWhenTheRowsChangeMeanwhile) {
    TListItems items;
    for (int i = 0; i < 5000; ++i)
        AddRow(items, "Row " + std::to_string(i), "/m/" + std::to_string(i) + ".mp3");
    TSearchIndex index(items, English);
    EXPECT_FALSE(index.Build(std::chrono::nanoseconds(0)));
    items.Item(4999)->SetCaption("Late Change");
    EXPECT_EQ(FindNow(index, "late"), std::vector<std::uint32_t>{4999});
}
