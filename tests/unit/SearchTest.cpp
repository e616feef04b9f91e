// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rows/SearchIndex.h"
#include "core/rows/SearchIndexWorkers.h"
#include "core/text/SearchFolding.h"
#include "support/ListItemsCaptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// Made once for the tests that do not depend on the locale, and used both by the index and by the
// plain rule it is checked against.
const TSearchFolding English{QLocale(QLocale::English, QLocale::UnitedKingdom)};

// The search rule without an index: both sides are folded and each query word must occur
// somewhere. The line break between caption and path keeps a word from matching across them, since
// query words are split at white space; "track/m" is therefore not found in "Track" and
// "/m/x.mp3".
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
    // The index learns of new tags only through this number, so a test that sets Tag has to raise
    // Changes too.
    std::uint64_t Stamp() const override { return Changes; }
    std::string Tag;
    std::uint64_t Changes = 0;
};

// Build works for about the given time and returns true once the index is complete, so the loop
// runs slices until then. Find is called only afterwards, because an unfinished or outdated index
// finds nothing.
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
    // A query of white space alone gives no words, and a text trivially holds all of none, which
    // is why it finds everything.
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
    // A new index has not read the rows yet; the first FindNow builds it.
    EXPECT_FALSE(index.Current());
    // The queries go to one index in this order. Growing ones may narrow the last result, but
    // "lights zeb" after "lights zeb ha" is shorter again and must bring back row 3, which a
    // search among the previous finds alone would miss. Row 3 has its "zebra" only in the path.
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
    // Rows of one folder may share its text, so a word has to be found in the folder, in the name
    // and across the slash that joins them. "s/0" matches at the end of "Seasons/01" and of
    // "Suites/03", while row 3 has no slash and stays out.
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
        // Each row is also put to the rule directly, so the expected places are themselves checked
        // and not only the index.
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
    // The changes build on each other. Red Train gives place 0, the new path adds place 1, and
    // deleting the first row moves the second to place 0. The tag then belongs to a row already
    // found, so that step is about the index noticing the stamp.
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
        // Each change must make the index outdated at once. Until it is built again it gives an
        // empty result, because old places could point at other rows or past the end of the list.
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
    // With no time allowed, one slice cannot get through 5000 rows, so the build is left part of
    // the way.
    EXPECT_FALSE(index.Build(std::chrono::nanoseconds(0)));
    // A change to any row outdates the slices done so far. Continuing with them could mix old and
    // new texts, so the next Build has to begin again, and then finds the last row by its new
    // caption.
    items.Item(4999)->SetCaption("Late Change");
    EXPECT_EQ(FindNow(index, "late"), std::vector<std::uint32_t>{4999});
}

namespace {

// Rows shaped like a library, with the turns a search must take: folders of one to two dozen
// rows, rows without a folder, accents, a "/" in a caption, tags on some rows.
class TLibraryTags : public TSearchTags {
public:
    // Gives some rows a text that is neither in their caption nor in their path, so that "moonlit"
    // can only be found through the tags.
    std::string Text(const TListItem& row) const override {
        return row.Caption().find("Night") != std::string::npos ? "Moonlit Ébène" : std::string();
    }
    // Constant, because these tags follow from the caption alone and do not change on their own.
    std::uint64_t Stamp() const override { return 0; }
};

void FillLibrary(TListItems& items, int count) {
    const std::vector<std::string> words{"Harbour", "Lights",  "Zebra",  "Élan",  "Café",
                                         "Vivaldi", "Seasons", "Spring", "Blue",  "Train",
                                         "AC/DC",   "Über",    "Night",  "Light", "Zest"};
    // The seed is fixed, so a failure can be repeated with the same rows.
    std::mt19937 random(7);
    const auto word = [&] { return words[random() % words.size()]; };
    int folderLeft = 0;
    std::string folder;
    for (int i = 0; i < count; ++i) {
        // The count is tested before it is lowered. It starts at 0, so the first row draws a
        // folder; a draw of 5 then keeps that folder for the next five rows too. With draws of 0
        // to 23, a folder lasts for 1 to 24 rows.
        if (folderLeft-- == 0) {
            folderLeft = static_cast<int>(random() % 24);
            // About one draw in fifty gives no folder, and the paths of those rows begin with the
            // file name.
            folder = random() % 50 == 0 ? std::string()
                                        : "/music/" + word() + "/" + word() + " " +
                                              std::to_string(random() % 7) + "/";
        }
        std::string caption = word();
        for (auto more = random() % 3; more > 0; --more)
            caption += " " + word();
        // The name is a number from 10 to 99 and the caption; row 95 gets 15. A caption with
        // "AC/DC" puts a further slash into the path, so the part after the last slash is then
        // shorter than the name built here.
        AddRow(items, caption, folder + std::to_string(10 + i % 90) + " " + caption + ".mp3");
    }
}

} // namespace

TEST(SearchIndex, ALongListSharedAmongThreadsFindsWhatTheRuleFindsAsEachLetterIsTyped) {
    TListItems items;
    FillLibrary(items, 100000);
    TLibraryTags tags;
    // The texts are folded once, in the order caption, path and tags with line breaks between, and
    // serve all queries. Folding 100000 rows again for each typed letter would make the test far
    // slower.
    std::vector<std::string> texts;
    for (int i = 0; i < items.Count(); ++i) {
        const TListItem& row = *items.Item(i);
        texts.push_back(
            English.Fold(row.Caption() + "\n" + row.SubItem(0) + "\n" + tags.Text(row)));
    }
    TSearchIndex index(items, English, &tags);
    // Typed a letter at a time, so each query but the first of a phrase narrows the last; the
    // first letters find nearly every row, which a search shares among threads.
    const std::vector<std::string> phrases{
        "music/lights zeb", "m s/1",     "ac/dc élan", "/",        "3/",
        "moonlit ebe",      "über zest", "mp3 ni",     "harbour/", "4/10 bl"};
    for (const std::string& phrase : phrases) {
        // The length counts bytes, so a phrase with an accent is also cut in the middle of a
        // letter. The index and the plain scan get the same broken query and must still agree on
        // it.
        for (std::size_t typed = 1; typed <= phrase.size(); ++typed) {
            const std::string query = phrase.substr(0, typed);
            const std::vector<std::string> words = SearchWords(English, query);
            std::vector<std::uint32_t> expected;
            // A plain scan over all rows in list order, which gives the places sorted just as the
            // index has to return them.
            for (std::size_t row = 0; row < texts.size(); ++row)
                if (HoldsEveryWord(texts[row], words))
                    expected.push_back(static_cast<std::uint32_t>(row));
            ASSERT_EQ(FindNow(index, query), expected) << query;
        }
    }
}

TEST(SearchFound, RunsOfNeighbouringPlacesGiveEachPlaceByItsLine) {
    const struct {
        const char* Name;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> Added;
        std::vector<std::uint32_t> Places;
        // How many runs the places are stored in. Neighbours must join, since a search that finds
        // nearly every row would otherwise keep one run per row.
        std::size_t Runs;
    } cases[] = {
        {"nothing", {}, {}, 0},
        {"one place", {{5, 1}}, {5}, 1},
        {"neighbours join", {{5, 1}, {6, 1}, {7, 3}}, {5, 6, 7, 8, 9}, 1},
        {"a gap parts them", {{0, 2}, {3, 1}, {9, 2}}, {0, 1, 3, 9, 10}, 3},
        {"an empty run adds nothing", {{2, 1}, {3, 0}, {4, 1}}, {2, 4}, 2},
    };
    for (const auto& c : cases) {
        TSearchFound found;
        for (const auto& [first, count] : c.Added)
            found.Add(first, count);
        EXPECT_EQ(found.Places(), c.Places) << c.Name;
        EXPECT_EQ(found.Count(), c.Places.size()) << c.Name;
        EXPECT_EQ(found.Runs(), c.Runs) << c.Name;
        for (std::size_t line = 0; line < c.Places.size(); ++line)
            EXPECT_EQ(found.Place(line), c.Places[line]) << c.Name << " line " << line;
        // Adding one result to another appends its runs, as when parts of a search are put
        // together. The places come after 1000 although they are lower, so the order of adding is
        // kept and nothing is sorted; whoever joins parts must do so in list order.
        TSearchFound joined;
        joined.Add(1000, 1);
        joined.Add(found);
        std::vector<std::uint32_t> places{1000};
        places.insert(places.end(), c.Places.begin(), c.Places.end());
        EXPECT_EQ(joined.Places(), places) << c.Name << ", added after a lower place";
    }
}

TEST(SearchWorkers, EveryPartIsDoneOnceRunAfterRun) {
    // With 0 helpers the work must still be done, which leaves the calling thread to do it. The
    // part counts go from fewer than the helpers to many more.
    for (const std::size_t helpers : {0, 1, 6}) {
        // One set of workers serves all the runs below, so a helper that is late from one run
        // could disturb the next; the twenty repeats give that a chance to show.
        TSearchWorkers workers(helpers);
        for (const std::size_t parts : {1, 3, 64, 500}) {
            for (int run = 0; run < 20; ++run) {
                // Atomic counters, because parts may be done on different threads. A count of 0 is
                // a part left out and 2 a part done twice.
                std::vector<std::atomic<int>> done(parts);
                const std::function<void(std::size_t)> work = [&](std::size_t part) {
                    done[part].fetch_add(1);
                };
                // Run may return only when all parts are done and no helper still uses the work:
                // the counters are read right after it, and both they and the function are gone at
                // the end of this turn of the loop.
                workers.Run(parts, work);
                for (std::size_t part = 0; part < parts; ++part)
                    ASSERT_EQ(done[part].load(), 1)
                        << helpers << " helpers, part " << part << " of " << parts;
            }
        }
    }
}
