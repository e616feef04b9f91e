// SPDX-License-Identifier: GPL-3.0-or-later
// The rows' order and selection as a plain vector would keep them, through long random runs of
// the operations that change them: places, rows at places and the selection's ranks must agree.
#include "core/rows/TListItems.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

struct TModel {
    std::vector<TListItem*> Rows;
    std::vector<bool> Selected;
};

void ExpectSame(const TListItems& items, const TModel& model, int step) {
    ASSERT_EQ(items.Count(), static_cast<int>(model.Rows.size())) << "step " << step;
    int selected = 0;
    for (int i = 0; i < items.Count(); ++i) {
        const TListItem* row = model.Rows[static_cast<std::size_t>(i)];
        ASSERT_EQ(items.Item(i), row) << "step " << step << ", row " << i;
        ASSERT_EQ(row->Index(), i) << "step " << step;
        ASSERT_EQ(row->Selected(), model.Selected[static_cast<std::size_t>(i)]) << "step " << step;
        ASSERT_EQ(items.SelectedBefore(i), selected) << "step " << step << ", row " << i;
        if (row->Selected()) {
            ASSERT_EQ(items.NthSelected(selected++), row) << "step " << step;
        }
    }
    EXPECT_EQ(items.SelCount(), selected);
    EXPECT_EQ(items.NthSelected(selected), nullptr);
    EXPECT_EQ(items.Rows(), model.Rows);
}

} // namespace

TEST(ListItemsOrder, RandomEditsKeepPlacesAndSelectionAsAVectorWould) {
    std::mt19937 random(2024);
    TListItems items;
    TModel model;
    const auto pick = [&random](int below) {
        return std::uniform_int_distribution<int>(0, below - 1)(random);
    };
    for (int step = 0; step < 3000; ++step) {
        const int count = items.Count();
        switch (count == 0 ? 0 : pick(7)) {
        case 0:
        case 1: { // insertion anywhere, the ends included
            const int at = pick(count + 1);
            model.Rows.insert(model.Rows.begin() + at, items.Insert(at));
            model.Selected.insert(model.Selected.begin() + at, false);
            break;
        }
        case 2: { // one row goes
            const int at = pick(count);
            items.Delete(at);
            model.Rows.erase(model.Rows.begin() + at);
            model.Selected.erase(model.Selected.begin() + at);
            break;
        }
        case 3: { // one row's selection flips
            const int at = pick(count);
            const bool now = !model.Selected[static_cast<std::size_t>(at)];
            items.Item(at)->SetSelected(now);
            model.Selected[static_cast<std::size_t>(at)] = now;
            break;
        }
        case 4: { // a range, with or without the others
            const int first = pick(count);
            const int last = pick(count);
            const bool keep = pick(2) == 0;
            items.SelectRange(first, last, keep);
            for (int i = 0; i < count; ++i) {
                const bool in = i >= std::min(first, last) && i <= std::max(first, last);
                model.Selected[static_cast<std::size_t>(i)] =
                    in || (keep && model.Selected[static_cast<std::size_t>(i)]);
            }
            break;
        }
        case 5: { // the selection goes, now and then
            if (pick(4) != 0)
                break;
            items.DeleteSelected();
            TModel kept;
            for (std::size_t i = 0; i < model.Rows.size(); ++i) {
                if (!model.Selected[i]) {
                    kept.Rows.push_back(model.Rows[i]);
                    kept.Selected.push_back(false);
                }
            }
            model = kept;
            break;
        }
        default: { // a reversal, through Reorder
            std::vector<int> order(static_cast<std::size_t>(count));
            for (int i = 0; i < count; ++i)
                order[static_cast<std::size_t>(i)] = count - 1 - i;
            items.Reorder(order);
            std::reverse(model.Rows.begin(), model.Rows.end());
            std::reverse(model.Selected.begin(), model.Selected.end());
            break;
        }
        }
        if (step % 50 == 0 || step > 2950)
            ExpectSame(items, model, step);
        // Places asked for out of order, as the views and the editing commands ask.
        if (items.Count() > 0) {
            const int at = pick(items.Count());
            ASSERT_EQ(items.Item(at), model.Rows[static_cast<std::size_t>(at)]) << "step " << step;
        }
    }
}

// The same agreement on lists of thousands of rows, whose order is kept in many blocks: batches
// of rows come in anywhere (blocks fill and are cut in two), rows move across blocks, ranges and
// scattered rows go (blocks empty, shrink and join), and ranges are selected block by block.
TEST(ListItemsOrder, EditsAcrossManyBlocksKeepPlacesAndSelectionAsAVectorWould) {
    std::mt19937 random(77);
    TListItems items;
    TModel model;
    const auto pick = [&random](int below) {
        return std::uniform_int_distribution<int>(0, below - 1)(random);
    };
    const auto forget = [&model](bool selected) {
        TModel kept;
        for (std::size_t i = 0; i < model.Rows.size(); ++i) {
            if (model.Selected[i] != selected) {
                kept.Rows.push_back(model.Rows[i]);
                kept.Selected.push_back(model.Selected[i]);
            }
        }
        model = kept;
    };
    int widest = 0;
    for (int step = 0; step < 400; ++step) {
        const int count = items.Count();
        switch (count < 2 ? 0 : pick(6)) {
        case 0: { // a batch of rows at one place, some of them selected
            const int at = pick(count + 1);
            const int batch = 1 + pick(1500);
            for (int i = 0; i < batch; ++i) {
                TListItem* row = items.Insert(at + i);
                const bool selected = pick(3) == 0;
                row->SetSelected(selected);
                model.Rows.insert(model.Rows.begin() + at + i, row);
                model.Selected.insert(model.Selected.begin() + at + i, selected);
            }
            break;
        }
        case 1: { // a row moves far
            const int from = pick(count);
            const int to = pick(count);
            items.Move(from, to);
            TListItem* row = model.Rows[static_cast<std::size_t>(from)];
            const bool selected = model.Selected[static_cast<std::size_t>(from)];
            model.Rows.erase(model.Rows.begin() + from);
            model.Selected.erase(model.Selected.begin() + from);
            model.Rows.insert(model.Rows.begin() + to, row);
            model.Selected.insert(model.Selected.begin() + to, selected);
            break;
        }
        case 2: { // a range alone is selected and goes: a few runs, cut out of the blocks
            const int first = pick(count);
            const int last = std::min(count - 1, first + pick(3000));
            items.SelectRange(first, last, false);
            for (int i = 0; i < count; ++i)
                model.Selected[static_cast<std::size_t>(i)] = i >= first && i <= last;
            ExpectSame(items, model, step);
            items.DeleteSelected();
            forget(true);
            break;
        }
        case 3: { // scattered rows go: the blocks are made anew
            if (items.SelCount() * 2 > count) {
                items.DeleteSelected();
                forget(true);
            }
            break;
        }
        case 4: { // a range joins the selection, whole blocks at once
            const int first = pick(count);
            const int last = pick(count);
            items.SelectRange(first, last, true);
            for (int i = std::min(first, last); i <= std::max(first, last); ++i)
                model.Selected[static_cast<std::size_t>(i)] = true;
            break;
        }
        default: { // single rows flip and go
            for (int n = 0; n < 20 && items.Count() > 0; ++n) {
                const int at = pick(items.Count());
                if (pick(2) == 0) {
                    const bool now = !model.Selected[static_cast<std::size_t>(at)];
                    items.Item(at)->SetSelected(now);
                    model.Selected[static_cast<std::size_t>(at)] = now;
                } else {
                    items.Delete(at);
                    model.Rows.erase(model.Rows.begin() + at);
                    model.Selected.erase(model.Selected.begin() + at);
                }
            }
            break;
        }
        }
        ExpectSame(items, model, step);
        widest = std::max(widest, items.Count());
    }
    // The run must have spanned several blocks, or it proved nothing about them.
    EXPECT_GT(widest, 4 * static_cast<int>(TRowIndex::MaxBlock));
}

TEST(ListItemsOrder, AChangeOfSelectionTellsTheViewsOnlyOfTheRowsThatChanged) {
    TListItems items;
    for (int i = 0; i < 1000; ++i)
        items.Add();
    items.Item(500)->SetSelected(true);
    QSignalSpy data(&items, &QAbstractItemModel::dataChanged);
    items.SelectRange(501, 501, false); // an arrow key down
    ASSERT_EQ(data.count(), 1);
    EXPECT_EQ(data[0][0].value<QModelIndex>().row(), 500);
    EXPECT_EQ(data[0][1].value<QModelIndex>().row(), 501);
    EXPECT_FALSE(data[0][2].value<QList<int>>().contains(Qt::DisplayRole))
        << "the captions stay as they were";
    EXPECT_EQ(items.FirstSelected(), items.Item(501));
    EXPECT_EQ(items.SelCount(), 1);
}
