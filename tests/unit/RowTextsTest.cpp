// SPDX-License-Identifier: GPL-3.0-or-later
// The rows' texts as they are kept: one block a row in the list's arena, a caption that is its
// path's name read from the path, blocks taken again after deletions, rows taken out and put
// back with the very bytes they had.
#include "core/rows/TListItems.h"
#include "core/rows/TextArena.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Owned copies of a row's texts, which stay as they were when the row changes, moves or is
// deleted, and so can serve as the expected value later.
struct TTexts {
    std::string Caption;
    std::vector<std::string> SubItems;
};

TTexts TextsOf(const TListItem& row) {
    return {std::string(row.Caption()), row.SubItems()};
}

// The sub-items are read both as a whole list and one at a time, since the two ways could disagree
// about where a text begins. The index just past the last one must give an empty text rather than
// bytes of a neighbour.
void ExpectTexts(const TListItem& row, const TTexts& texts, const std::string& trace) {
    EXPECT_EQ(row.Caption(), texts.Caption) << trace;
    EXPECT_EQ(row.SubItems(), texts.SubItems) << trace;
    for (std::size_t i = 0; i < texts.SubItems.size(); ++i)
        EXPECT_EQ(row.SubItem(i), texts.SubItems[i]) << trace << ", sub-item " << i;
    EXPECT_EQ(row.SubItem(texts.SubItems.size()), "") << trace;
}

// A text of its own for row i of a list, long enough for the arena or for the heap.
std::string PathOf(int i, std::size_t length) {
    // The number makes the start unique and the rest is filled with one letter, so bytes of
    // another row would show. Row 5 at length 10 is "/m/5/fffff". A length shorter than the number
    // part would cut it off.
    std::string path = "/m/" + std::to_string(i) + "/";
    path.resize(length, static_cast<char>('a' + i % 26));
    return path;
}

} // namespace

TEST(TextArena, ABlockGivenBackIsTakenAgainByATextOfItsSizeOnly) {
    TTextArena arena;
    char* first = arena.Take(74);
    char* second = arena.Take(74);
    char* third = arena.Take(74);
    EXPECT_NE(first, second);
    EXPECT_NE(second, third);
    // The distance is the rounded size, not 74, because the arena hands out whole steps.
    EXPECT_EQ(second - first, static_cast<std::ptrdiff_t>(TTextArena::Rounded(74)))
        << "texts lie one after the other";
    const std::size_t reserved = arena.Reserved();
    // Only the middle block is free now. A text of 40 bytes must leave it alone, while one of 73
    // rounds to the same step as 74 and gets it back.
    arena.Give(second, 74);
    char* shorter = arena.Take(40);
    EXPECT_NE(shorter, second) << "a block is taken by texts of its own size";
    EXPECT_EQ(arena.Take(73), second) << "sizes within one step share blocks";
    // Both requests were met from memory that the arena already held.
    EXPECT_EQ(arena.Reserved(), reserved);
    arena.Give(first, 74);
    arena.Give(third, 74);
    // Compared as a set, because the order in which freed blocks come back is not part of the
    // promise.
    const std::set<char*> again{arena.Take(74), arena.Take(74)};
    EXPECT_EQ(again, (std::set<char*>{first, third}));
}

TEST(TextArena, BlocksGatheredElsewhereComeBackInOneStep) {
    TTextArena arena;
    std::vector<char*> blocks;
    for (int i = 0; i < 100; ++i)
        blocks.push_back(arena.Take(i % 2 == 0 ? 20 : 100));
    // The chain collects blocks without touching the arena, so this can happen away from it; the
    // arena gets them all in the single Give below. Each link needs the size the block was taken
    // with, or it would return to the wrong size.
    TTextArena::TChain chain;
    for (int i = 0; i < 100; ++i)
        chain.Link(blocks[static_cast<std::size_t>(i)], i % 2 == 0 ? 20 : 100);
    // This one is above the pooled sizes and comes from new[], not from the arena. Handing it over
    // with the others must not make it available to Take: the set compared below holds only the
    // hundred pooled blocks.
    chain.Link(new char[TTextArena::MaxPooled + 1], TTextArena::MaxPooled + 1);
    arena.Give(chain);
    const std::size_t reserved = arena.Reserved();
    std::set<char*> taken;
    // The sizes alternate as before, fifty of 20 and fifty of 100, so each request has exactly one
    // freed block waiting for it.
    for (int i = 0; i < 100; ++i)
        taken.insert(arena.Take(i % 2 == 0 ? 20 : 100));
    EXPECT_EQ(taken, std::set<char*>(blocks.begin(), blocks.end()));
    EXPECT_EQ(arena.Reserved(), reserved) << "no chunk more for texts that had blocks";
}

TEST(RowTexts, ACaptionReadFromThePathStaysWhatItWasSet) {
    struct TCase {
        const char* name;
        std::vector<std::string> subItems;
        std::string caption;
        // Whether the caption is set while the row still has no path, so that it cannot be read
        // from one until SetSubItems comes.
        bool captionFirst;
    };
    // The cases differ in whether the caption is the part of the path after its last slash, which
    // need not be kept twice. The zero byte case gives its lengths, 10 and 7, because a plain
    // literal would end at the zero.
    const std::vector<TCase> cases = {
        {"the path's name", {"/music/Artist/01 Song.mp3"}, "01 Song.mp3", false},
        {"the path's name, set before the path", {"/music/01 Song.mp3"}, "01 Song.mp3", true},
        {"a title of its own", {"/music/01 Song.mp3"}, "Song", false},
        {"the name of a folder of the path", {"/music/Artist/01.mp3"}, "Artist", false},
        {"a path without a folder", {"song.mp3"}, "song.mp3", false},
        {"an empty caption", {"/music/a.mp3"}, "", false},
        {"an empty caption of a folder's path", {"/music/"}, "", false},
        {"the whole path", {"/music/a.mp3"}, "/music/a.mp3", false},
        {"details after the path", {"/m/b.ogg", "       123", "Ogg"}, "b.ogg", false},
        {"a name that matches a later sub-item", {"", "b.ogg"}, "b.ogg", false},
        {"no path", {}, "caption only", false},
        {"non-ASCII names",
         {"/m\xC3\xBCsik/Caf\xC3\xA9 \xE2\x82\xAC.flac"},
         "Caf\xC3\xA9 \xE2\x82\xAC.flac",
         false},
        {"bytes that are not UTF-8", {"/music/Caf\xE9.mp3"}, "Caf\xE9.mp3", true},
        {"a zero byte inside", {std::string("/m/a\0b.mp3", 10)}, std::string("a\0b.mp3", 7), false},
    };
    for (const TCase& c : cases) {
        TListItems items;
        TListItem* row = items.Add();
        if (c.captionFirst)
            row->SetCaption(c.caption);
        row->SetSubItems(c.subItems);
        if (!c.captionFirst)
            row->SetCaption(c.caption);
        ExpectTexts(*row, {c.caption, c.subItems}, c.name);

        // A new path leaves the caption as it was, even one read from the old path.
        std::vector<std::string> moved = c.subItems;
        // The case without a path has no first sub-item yet, so one is made to take the new path.
        if (moved.empty())
            moved.emplace_back();
        moved[0] = "/elsewhere/other name.wav";
        row->SetSubItems(moved);
        ExpectTexts(*row, {c.caption, moved}, std::string(c.name) + ", moved");
        // Then the new path's name becomes the caption, and another one again.
        row->SetCaption("other name.wav");
        ExpectTexts(*row, {"other name.wav", moved}, std::string(c.name) + ", renamed");
        row->SetCaption(c.caption);
        ExpectTexts(*row, {c.caption, moved}, std::string(c.name) + ", renamed back");
    }
}

TEST(RowTexts, TheViewsShowWhatTheRowKeeps) {
    TListItems items;
    items.SetColumns({QStringLiteral("Name"), QStringLiteral("Path")});
    TListItem* row = items.Add();
    row->SetSubItems({"/m\xC3\xBCsik/Caf\xC3\xA9.mp3"});
    row->SetCaption("Caf\xC3\xA9.mp3");
    // Column 0 shows the caption and column 1 the first sub-item. The row keeps UTF-8 bytes and
    // the model must decode them: C3 A9 becomes the single character U+00E9, also where the
    // caption is only a part of the path's bytes.
    EXPECT_EQ(items.data(items.index(0, 0), Qt::DisplayRole).toString(),
              QStringLiteral("Caf\u00e9.mp3"));
    EXPECT_EQ(items.data(items.index(0, 1), Qt::DisplayRole).toString(),
              QStringLiteral("/m\u00fcsik/Caf\u00e9.mp3"));
    EXPECT_EQ(items.data(items.index(0, 0), Qt::EditRole).toString(),
              QStringLiteral("Caf\u00e9.mp3"));
}

TEST(RowTexts, TooManySubItemsChangeNothing) {
    TListItems items;
    TListItem* row = items.Add();
    row->SetSubItems({"/m/a.mp3"});
    row->SetCaption("a.mp3");
    // The stamp tells others that texts changed, so a refused call must leave it alone as well as
    // the texts.
    const std::uint64_t stamp = items.TextStamp();
    // One more than the limit. The refusal has to come before the old block is given up, or the
    // row would be left without its texts.
    EXPECT_THROW(row->SetSubItems(std::vector<std::string>(TListItem::MaxSubItems + 1)),
                 std::length_error);
    ExpectTexts(*row, {"a.mp3", {"/m/a.mp3"}}, "after the refusal");
    EXPECT_EQ(items.TextStamp(), stamp);
}

// Deletions of few rows free at once, of many on a thread of their own; either way the blocks
// freed are taken by the rows that come next, and no row left or new shares a block with
// another.
TEST(RowTexts, RowsMadeAfterDeletionsKeepTheirOwnTexts) {
    struct TCase {
        const char* name;
        int count;
        std::size_t pathLength;
    };
    const std::vector<TCase> cases = {
        {"a few rows", 200, 70},
        {"many rows", 30000, 70},
        {"many rows with texts of the heap", 30000, TTextArena::MaxPooled + 40},
    };
    for (const TCase& c : cases) {
        TListItems items;
        items.BeginUpdate();
        for (int i = 0; i < c.count; ++i) {
            TListItem* row = items.Add();
            const std::string path = PathOf(i, c.pathLength);
            row->SetSubItems({path});
            // Two rows in three get a caption that is a tail of their path, "5/fff..." for row 5,
            // and the third a title of its own, so both kinds of row are deleted and kept.
            row->SetCaption(i % 3 == 0 ? "Title " + std::to_string(i) : path.substr(3));
        }
        items.EndUpdate();
        std::vector<TTexts> expected;
        // Odd rows stay and their texts are copied; even rows are selected for deletion. Of 200
        // rows, 100 are left, with freed blocks between the blocks still in use.
        for (int i = 0; i < c.count; ++i) {
            if (i % 2 == 1)
                expected.push_back(TextsOf(*items.Item(i)));
            else
                items.Item(i)->SetSelected(true);
        }
        items.DeleteSelected();
        // As many rows are added as were deleted, with paths of the same length, so that freed
        // blocks are wanted again. Their numbers start at the old count, and no new path equals an
        // earlier one.
        for (int i = 0; i < c.count / 2; ++i) {
            TListItem* row = items.Add();
            const std::string path = PathOf(c.count + i, c.pathLength);
            row->SetCaption(PathOf(i, 10));
            row->SetSubItems({path, "detail " + std::to_string(i)});
            // Read right after the row is made. Should a later row be given the same block, this
            // copy keeps the right text and the comparison below fails.
            expected.push_back(TextsOf(*row));
        }
        ASSERT_EQ(items.Count(), static_cast<int>(expected.size())) << c.name;
        for (int i = 0; i < items.Count(); ++i)
            ASSERT_EQ(TextsOf(*items.Item(i)).SubItems,
                      expected[static_cast<std::size_t>(i)].SubItems)
                << c.name << ", row " << i;
        for (int i = 0; i < items.Count(); ++i)
            ASSERT_EQ(items.Item(i)->Caption(), expected[static_cast<std::size_t>(i)].Caption)
                << c.name << ", row " << i;
        // After Clear the first new row must start empty: it has a path but was given no caption,
        // and none may show through from a deleted row or be taken from the path.
        items.Clear();
        items.Add()->SetSubItems({"/after/the/clear.mp3"});
        EXPECT_EQ(items.Item(0)->Caption(), "") << c.name;
        EXPECT_EQ(items.Item(0)->SubItem(0), "/after/the/clear.mp3") << c.name;
    }
}

// Undo keeps rows without copying them: the rows that come back hold the very bytes they had.
TEST(RowTexts, RowsTakenAndPutBackKeepTheirTextsInPlace) {
    TListItems items;
    for (int i = 0; i < 3000; ++i) {
        TListItem* row = items.Add();
        row->SetSubItems({PathOf(i, 70)});
        row->SetCaption(i % 2 == 0 ? std::string(row->SubItem(0).substr(3)) : "Own title");
    }
    // The addresses of the path bytes, not their contents. They are only compared later, to tell a
    // row kept in place from one copied to equal bytes elsewhere.
    std::vector<const char*> bytes;
    std::vector<TTexts> texts;
    for (int i = 0; i < items.Count(); ++i) {
        bytes.push_back(items.Item(i)->SubItem(0).data());
        texts.push_back(TextsOf(*items.Item(i)));
    }
    // Every third row, 1000 of the 3000, so the kept rows come from places spread over the whole
    // list.
    for (int i = 0; i < items.Count(); i += 3)
        items.Item(i)->SetSelected(true);
    TKeptRows selected = items.TakeSelected();
    // Rows made meanwhile must not take the kept rows' blocks.
    for (int i = 0; i < 500; ++i)
        items.Add()->SetSubItems({PathOf(i, 70)});
    // The added rows are at the end and are removed from there, which leaves the list with the
    // 2000 rows it had when the selection was taken.
    for (int i = 0; i < 500; ++i)
        items.Delete(items.Count() - 1);
    // The kept rows are moved in, not copied, and must return to their old places: the loop below
    // expects row i at place i again. Taking and putting back the whole list then repeats this
    // with nothing left in between.
    items.Put(std::move(selected));
    TKeptRows all = items.TakeAll();
    items.Put(std::move(all));
    ASSERT_EQ(items.Count(), static_cast<int>(texts.size()));
    for (int i = 0; i < items.Count(); ++i) {
        ASSERT_EQ(items.Item(i)->SubItem(0).data(), bytes[static_cast<std::size_t>(i)]) << i;
        ExpectTexts(*items.Item(i), texts[static_cast<std::size_t>(i)], std::to_string(i));
    }
}
