// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/order/CaptionCollation.h"
#include "core/order/TCaptionSort.h"
#include "core/rows/TListItems.h"
#include "support/ListItemsCaptions.h"

#include <QPersistentModelIndex>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Tests the order of captions at three levels: the collation by itself, the sorter that keeps a
// list's rows in that order, and the list's own Move. Signal spies tell the sorter's two ways of
// working apart: layoutChanged stands for a sort of the whole list, rowsMoved for one row going to
// its place. This helper checks that the rows' stored indexes still match their positions, which
// moves and sorts could upset.
bool IndexesRight(const TListItems& items) {
    for (int i = 0; i < items.Count(); ++i)
        if (items.Item(i)->Index() != i)
            return false;
    return true;
}

TEST(CaptionCollation, LettersComeBeforeCaseInEveryLocaleWeTry) {
    // Case decides only between captions otherwise equal, so "a" and "A" stand together before
    // "B". The space counts, putting "a b" before "ab". The cedilla weighs less than the next
    // letter, so "ça" comes before "cb".
    const std::vector<std::string> sorted{"a", "A", "a b", "ab", "B", "C", "ça", "cb"};
    for (const QLocale& locale : {QLocale(QLocale::C), QLocale(QLocale::English),
                                  QLocale(QLocale::German), QLocale(QLocale::French)}) {
        const TCaptionCollation collation(locale);
        std::vector<std::string> captions{"C", "cb", "B", "ab", "a", "ça", "a b", "A"};
        std::sort(captions.begin(), captions.end(),
                  [&](const auto& x, const auto& y) { return collation.Compare(x, y) < 0; });
        EXPECT_EQ(captions, sorted) << locale.name().toStdString();
        // Reversed, so that Order starts from the opposite of the right answer. The pointers taken
        // next point into this vector, which must stay unchanged while they are in use.
        std::reverse(captions.begin(), captions.end());
        std::vector<const std::string*> pointers;
        for (const std::string& caption : captions)
            pointers.push_back(&caption);
        std::vector<std::string> ordered;
        // Order gives positions in the list it was handed, not captions.
        for (int i : collation.Order(pointers))
            ordered.push_back(captions[static_cast<std::size_t>(i)]);
        EXPECT_EQ(ordered, sorted) << "as a list, " << locale.name().toStdString();
    }
}

TEST(CaptionSort, SwitchedOnSortsAtOnceAndOffKeepsTheOrder) {
    TListItems items;
    TCaptionSort sort(items);
    Fill(items, {"C", "a", "B"});
    // Held by pointer to show that sorting moves the row objects themselves: "B" goes from row 2
    // to row 1 and must still be this object.
    TListItem* b = items.Item(2);
    QSignalSpy layouts(&items, &QAbstractItemModel::layoutChanged);

    sort.SetSortType(TSortType::stText);
    EXPECT_EQ(Captions(items), (std::vector<std::string>{"a", "B", "C"}));
    EXPECT_EQ(items.Item(1), b) << "rows keep their objects";
    EXPECT_EQ(layouts.count(), 1);

    sort.SetSortType(TSortType::stNone);
    // With sorting on, "A" would land next to "a"; with it off, the new row stays at the end.
    items.Add()->SetCaption("A");
    EXPECT_EQ(Captions(items), (std::vector<std::string>{"a", "B", "C", "A"}));
}

TEST(CaptionSort, ACaptionSetMovesOnlyThatRowToItsPlace) {
    const struct {
        std::string from;
        std::string to;
        std::vector<std::string> expected;
        int place; // where the row ends: beside an equal caption, on the side it came from
    } cases[] = {
        {"b", "e", {"a", "c", "d", "e"}, 3},   {"d", "0", {"0", "a", "b", "c"}, 0},
        {"c", "bb", {"a", "b", "bb", "d"}, 2}, {"a", "c", {"b", "c", "c", "d"}, 1},
        {"d", "b", {"a", "b", "b", "c"}, 2},
    };
    for (const auto& c : cases) {
        TListItems items;
        TCaptionSort sort(items);
        Fill(items, {"a", "b", "c", "d"});
        sort.SetSortType(TSortType::stText);
        const std::vector<std::string> before = Captions(items);
        // The rows are looked up by caption; each from is one of the four filled in, so find can't
        // miss.
        TListItem* row = items.Item(
            static_cast<int>(std::find(before.begin(), before.end(), c.from) - before.begin()));
        QSignalSpy moves(&items, &QAbstractItemModel::rowsMoved);
        QSignalSpy layouts(&items, &QAbstractItemModel::layoutChanged);
        row->SetCaption(c.to);
        EXPECT_EQ(Captions(items), c.expected) << c.from << " to " << c.to;
        EXPECT_EQ(layouts.count(), 0) << "no sort of the whole list";
        // No move at all is right where the row already fits: "c" set to "bb" stays at 2, between
        // "b" and "d".
        EXPECT_LE(moves.count(), 1);
        EXPECT_TRUE(IndexesRight(items));
        EXPECT_EQ(row->Index(), c.place) << c.from << " to " << c.to;
    }
}

// Covers a row given a caption equal to its neighbour's. If the sorter moved it behind its equals,
// a move made of insert and delete would come out in the wrong order.
TEST(CaptionSort, ACopyNextToItsEqualStaysThereSoMovesKeepTheOrder) {
    TListItems items;
    TCaptionSort sort(items);
    Fill(items, {"x", "m", "m", "a"});
    sort.SetSortType(TSortType::stText);
    TListItem* first = items.Item(1);
    // The first "m" moves forward as the playlist moves it: a copy of the second goes before it,
    // given its caption first, and the second is deleted.
    TListItem* copy = items.Insert(1);
    copy->SetCaption("m");
    // The rows are now "a", the copy, first, the second "m" and "x". The copy already fits between
    // "a" and first, so it must not move, and the second "m" is at 3.
    EXPECT_EQ(copy->Index(), 1);
    items.Delete(3);
    EXPECT_EQ(Captions(items), (std::vector<std::string>{"a", "m", "m", "x"}));
    EXPECT_EQ(items.Item(1), copy);
    EXPECT_EQ(items.Item(2), first);
}

TEST(CaptionSort, CaptionsSetInABulkUpdateAreSortedOnceAtItsEnd) {
    TListItems items;
    TCaptionSort sort(items);
    sort.SetSortType(TSortType::stText);
    QSignalSpy layouts(&items, &QAbstractItemModel::layoutChanged);
    QSignalSpy moves(&items, &QAbstractItemModel::rowsMoved);
    items.BeginUpdate();
    Fill(items, {"d", "b", "c", "a"});
    // Until EndUpdate the rows stand as they were filled in, although sorting is on.
    EXPECT_EQ(Captions(items), (std::vector<std::string>{"d", "b", "c", "a"}));
    items.EndUpdate();
    EXPECT_EQ(Captions(items), (std::vector<std::string>{"a", "b", "c", "d"}));
    // No rowsMoved signal: the rows weren't put in place one by one.
    EXPECT_EQ(moves.count(), 0);
    EXPECT_TRUE(IndexesRight(items));
}

TEST(ListItemsMove, MovesOneRowBothWaysAndViewsFollow) {
    // The target is the row's index after the move: 0 to 3 puts "a" last. Qt's own beginMoveRows
    // would count that target as 4, before the row is taken out.
    for (const auto& [from, to, expected] :
         {std::tuple{0, 3, std::vector<std::string>{"b", "c", "d", "a"}},
          std::tuple{3, 1, std::vector<std::string>{"a", "d", "b", "c"}}}) {
        TListItems items;
        Fill(items, {"a", "b", "c", "d"});
        TListItem* moved = items.Item(from);
        moved->SetSelected(true);
        // Taken before the move, as a view would hold it. It ends at the new row only if the model
        // carries its persistent indexes along.
        const QPersistentModelIndex held(items.index(from, 0));
        items.Move(from, to);
        EXPECT_EQ(Captions(items), expected);
        EXPECT_EQ(moved->Index(), to);
        EXPECT_TRUE(moved->Selected());
        EXPECT_EQ(held.row(), to);
        EXPECT_TRUE(IndexesRight(items));
    }
    TListItems items;
    Fill(items, {"a"});
    // With one row the only valid target is 0; an index equal to the count is already out of
    // range.
    EXPECT_THROW(items.Move(0, 1), std::out_of_range);
}

} // namespace
