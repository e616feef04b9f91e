// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/order/TCaptionSort.h"

#include "core/rows/TListItems.h"

TCaptionSort::TCaptionSort(TListItems& items, QObject* parent) : QObject(parent), FItems(items) {
    connect(&FItems, &TListItems::OnCaptionSet, this, &TCaptionSort::CaptionSet);
    // A bulk update ends with one change notice; the captions it set are placed then.
    connect(&FItems, &TListItems::OnChange, this, &TCaptionSort::ListChanged);
}

void TCaptionSort::SetSortType(TSortType sortType) {
    FSortType = sortType;
    FSortPending = false;
    if (sortType == TSortType::stNone)
        return;
    if (FItems.Updating())
        FSortPending = true;
    else
        SortAll();
}

void TCaptionSort::CaptionSet(TListItem* row) {
    if (FSortType == TSortType::stNone)
        return;
    if (FItems.Updating()) {
        FSortPending = true;
    } else if (FSortPending) {
        FSortPending = false;
        SortAll();
    } else {
        Place(*row);
    }
}

void TCaptionSort::ListChanged() {
    if (FSortPending && !FItems.Updating() && FSortType != TSortType::stNone) {
        FSortPending = false;
        SortAll();
    }
}

void TCaptionSort::SortAll() {
    std::vector<std::string_view> captions;
    captions.reserve(static_cast<std::size_t>(FItems.Count()));
    FItems.ForEachRow(0, FItems.Count() - 1,
                      [&captions](const TListItem& row) { captions.push_back(row.Caption()); });
    FItems.Reorder(FCollation.Order(captions));
}

// The other rows are in order, so the row's place is found by halving the side it must go to.
void TCaptionSort::Place(const TListItem& row) {
    const int at = row.Index();
    const int count = FItems.Count();
    const auto order = [this, &row](int index) {
        return FCollation.Compare(FItems.Item(index)->Caption(), row.Caption());
    };
    if (at > 0 && order(at - 1) > 0) {
        // Up, to just after the last row before it that does not sort after it.
        int low = 0;
        int high = at - 1;
        while (low < high) {
            const int middle = low + (high - low) / 2;
            if (order(middle) > 0)
                high = middle;
            else
                low = middle + 1;
        }
        FItems.Move(at, low);
    } else if (at + 1 < count && order(at + 1) < 0) {
        // Down, to just before the first row after it that does not sort before it.
        int low = at + 2;
        int high = count;
        while (low < high) {
            const int middle = low + (high - low) / 2;
            if (order(middle) < 0)
                low = middle + 1;
            else
                high = middle;
        }
        FItems.Move(at, low - 1);
    }
}
