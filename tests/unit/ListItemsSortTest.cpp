// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rows/TListItems.h"
#include "support/ListItemsCaptions.h"

#include <QPersistentModelIndex>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {} // namespace

// Checks how TListItems orders its rows and what it tells the views meanwhile. Where signals are
// counted, the spies are made after the list is filled, so they count just what the tested calls
// cause. A sort must move the row objects themselves, with their selection and focus. Between the
// first BeginUpdate and the EndUpdate that matches it, Count() follows each change at once, while
// rowCount() holds what the views were last told.
TEST(ListItemsSort, SortsWithOneKeyPerRowInOneLayoutChange) {
    TListItems items;
    Fill(items, {"d", "b", "a2", "c", "a1"});
    TListItem* c = items.Item(3);
    c->SetSelected(true);
    c->SetFocused(true);
    const QPersistentModelIndex held(items.index(3, 0));
    QSignalSpy layouts(&items, &QAbstractItemModel::layoutChanged);
    QSignalSpy inserts(&items, &QAbstractItemModel::rowsInserted);
    QSignalSpy changes(&items, &TListItems::OnChange);

    int keysMade = 0;
    // Keys by first letter only, so the two "a" rows tie and must keep their order.
    items.Sort(
        [&](const TListItem& row) {
            // Counts the key calls: five rows must give five keys, however many comparisons the
            // sort makes, so a costly key is paid for once per row.
            ++keysMade;
            return row.Caption().front();
        },
        [](char a, char b) { return a < b; });

    // "a2" stood at row 2 and "a1" at row 4, and both have the key 'a', so a stable sort leaves
    // "a2" first.
    EXPECT_EQ(Captions(items), (std::vector<std::string>{"a2", "a1", "b", "c", "d"}));
    EXPECT_EQ(keysMade, 5);
    EXPECT_EQ(layouts.count(), 1);
    EXPECT_EQ(inserts.count(), 0);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(items.Item(3), c) << "rows keep their objects";
    EXPECT_EQ(c->Index(), 3);
    EXPECT_TRUE(c->Selected());
    EXPECT_EQ(items.Focused(), c);
    EXPECT_EQ(held.row(), 3) << "the views' held indexes follow their rows";
    for (int i = 0; i < items.Count(); ++i)
        EXPECT_EQ(items.Item(i)->Index(), i);
}

TEST(ListItemsSort, AnOrderThatIsNoPermutationMovesNothing) {
    TListItems items;
    Fill(items, {"a", "b", "c"});
    // In turn: too short, 1 twice and 2 missing, 3 past the last row, and a negative place. The
    // captions are compared after each one, so a throw halfway through the moving would show.
    const std::vector<std::vector<int>> bad{{0, 1}, {0, 1, 1}, {0, 1, 3}, {-1, 0, 1}};
    for (const std::vector<int>& order : bad) {
        EXPECT_THROW(items.Reorder(order), std::invalid_argument);
        EXPECT_EQ(Captions(items), (std::vector<std::string>{"a", "b", "c"}));
    }
    // Each entry names the old row that comes to that place: old row 2 goes first. Read the other
    // way round, the same order would give b, c, a.
    items.Reorder({2, 0, 1});
    EXPECT_EQ(Captions(items), (std::vector<std::string>{"c", "a", "b"}));
}

TEST(ListItemsSort, ABulkUpdateShowsItsRowsOnceAtTheEnd) {
    TListItems items;
    Fill(items, {"old1", "old2"});
    items.Item(0)->SetSelected(true);
    QSignalSpy inserts(&items, &QAbstractItemModel::rowsInserted);
    QSignalSpy removals(&items, &QAbstractItemModel::rowsRemoved);
    QSignalSpy data(&items, &QAbstractItemModel::dataChanged);
    QSignalSpy resets(&items, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&items, &TListItems::OnChange);
    QSignalSpy selections(&items, &TListItems::OnSelectionChanged);
    QSignalSpy deletions(&items, &TListItems::OnDeletion);

    items.BeginUpdate();
    // Updates nest: the first EndUpdate below only undoes this call, so the list must still be
    // updating and OnChange still untold.
    items.BeginUpdate();
    EXPECT_EQ(items.rowCount(), 2) << "nothing changed yet: the views still see the rows";
    items.Clear();
    EXPECT_EQ(deletions.count(), 2) << "deletions are told at once, while the rows exist";
    for (int i = 0; i < 1000; ++i) {
        TListItem* row = items.Add();
        row->SetCaption("row" + std::to_string(i));
        row->SetSubItems({"/x/" + std::to_string(i)});
    }
    items.Item(5)->SetSelected(true);
    items.Sort([](const TListItem& row) { return row.SubItem(0); },
               [](const std::string& a, const std::string& b) { return a > b; });
    EXPECT_EQ(items.Count(), 1000);
    EXPECT_EQ(items.rowCount(), 0) << "the views see no rows they were not told of";
    EXPECT_FALSE(items.data(items.index(0, 0), Qt::DisplayRole).isValid());
    items.EndUpdate();
    EXPECT_TRUE(items.Updating());
    EXPECT_EQ(changes.count(), 0);
    items.EndUpdate();

    EXPECT_FALSE(items.Updating());
    EXPECT_EQ(items.rowCount(), 1000);
    EXPECT_EQ(inserts.count(), 0);
    EXPECT_EQ(removals.count(), 0);
    EXPECT_EQ(data.count(), 0);
    EXPECT_EQ(resets.count(), 2) << "to empty at the first change, to full at the end";
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(selections.count(), 1);
    // The selection of "old1" went with Clear, so the one selected row is the one chosen inside
    // the update; the sort has moved it since.
    EXPECT_EQ(items.SelCount(), 1);
    // The sort compares texts in descending order, and "/x/999" is the greatest of them.
    EXPECT_EQ(items.Item(0)->Caption(), "row999");
    EXPECT_EQ(items.data(items.index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("row999"));
}

TEST(ListItemsSort, ABulkUpdateOfTextsAloneTellsTheViewsOnce) {
    TListItems items;
    Fill(items, {"a", "b", "c"});
    QSignalSpy data(&items, &QAbstractItemModel::dataChanged);
    QSignalSpy resets(&items, &QAbstractItemModel::modelReset);
    items.BeginUpdate();
    for (int i = 0; i < items.Count(); ++i)
        items.Item(i)->SetCaption("new" + std::to_string(i));
    // New captions add and remove no rows, so the views keep all three and need no reset.
    EXPECT_EQ(items.rowCount(), 3);
    items.EndUpdate();
    EXPECT_EQ(data.count(), 1);
    EXPECT_EQ(resets.count(), 0);
    items.EndUpdate(); // unmatched: ignored
    EXPECT_FALSE(items.Updating());
}

TEST(ListItemsSort, ColumnsAlignAndMayShowOtherTexts) {
    TListItems items;
    items.SetColumns({QStringLiteral("Name"), QStringLiteral("Size")});
    items.SetColumnAlignments({Qt::AlignLeft, Qt::AlignRight});
    TListItem* row = items.Add();
    row->SetCaption("song");
    row->SetSubItems({"/music/song", "       123"});
    EXPECT_EQ(items.data(items.index(0, 1), Qt::DisplayRole).toString(),
              QStringLiteral("/music/song"));
    EXPECT_EQ(items.data(items.index(0, 1), Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(items.headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));

    // Without this function column 1 shows SubItem(0), the path; with it, column 1 shows
    // SubItem(1), the padded size.
    items.SetColumnText([](const TListItem& item, int column) -> TRowText {
        return column == 0 ? item.Caption() : item.SubItem(static_cast<std::size_t>(column));
    });
    EXPECT_EQ(items.data(items.index(0, 1), Qt::DisplayRole).toString(),
              QStringLiteral("       123"));
    EXPECT_EQ(items.data(items.index(0, 0), Qt::EditRole).toString(), QStringLiteral("song"));
}
