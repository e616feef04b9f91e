// SPDX-License-Identifier: GPL-3.0-or-later
// Rows taken out of the list whole and put back where they were: what lets an edit be taken
// back without a copy of a single row, however many it removed.
#include "core/rows/TListItems.h"

#include <stdexcept>
#include <utility>

// Moves rows between a list and a batch that owns them while they are out. The Take methods lift
// rows from the index, note the inclusive runs they stood at and the focused row if it went with
// them, and add them to the list's FKeptRows count. Put merges them back at those runs, and a
// batch destroyed while it still counts rows has its list delete them. Both directions announce
// the change to the views unless a bulk update has detached them, then report selection and
// content changes.
TKeptRows::TKeptRows(TKeptRows&& other) noexcept {
    *this = std::move(other);
}

// Rows already held are dropped before the new ones arrive. The source is left with a zero count
// and no owner, so its destructor deletes nothing.
TKeptRows& TKeptRows::operator=(TKeptRows&& other) noexcept {
    if (this != &other) {
        Drop();
        FOwner = std::exchange(other.FOwner, nullptr);
        FRows = std::move(other.FRows);
        FBlocks = std::move(other.FBlocks);
        FCount = std::exchange(other.FCount, 0);
        FAllSelected = std::exchange(other.FAllSelected, false);
        FPlaces = std::move(other.FPlaces);
        FFocused = std::exchange(other.FFocused, nullptr);
        other.FRows.clear();
        other.FBlocks.clear();
        other.FPlaces.clear();
    }
    return *this;
}

TKeptRows::~TKeptRows() {
    Drop();
}

void TKeptRows::Drop() {
    // Deletion goes through the owning list, which must therefore still exist when a batch that
    // counts rows is destroyed.
    if (FOwner && FCount > 0)
        FOwner->DropKept(*this);
    FRows.clear();
    FBlocks.clear();
    FPlaces.clear();
    FCount = 0;
    FAllSelected = false;
    FFocused = nullptr;
    FOwner = nullptr;
}

void TListItems::DropKept(TKeptRows& kept) {
    FKeptRows -= kept.FCount;
    std::vector<TListItem*> rows =
        kept.FBlocks.empty() ? std::move(kept.FRows) : TRowIndex::RowsOf(kept.FBlocks, false);
    // With the count at zero, a later Drop does not hand the same rows over again.
    kept.FCount = 0;
    DeleteAll(std::move(rows));
}

// Each row is written once: it holds no block any more, and the selection a uniform block held
// for it becomes its own.
void TListItems::Unlink(TKeptRows& kept, const std::vector<TListItem*>& rows, bool allSelected) {
    for (TListItem* row : rows) {
        if (allSelected)
            row->FSelected = 1;
        row->FBlock = nullptr;
    }
    kept.FOwner = this;
    kept.FCount += rows.size();
    FKeptRows += rows.size();
}

TKeptRows TListItems::TakeSelected() {
    TKeptRows kept;
    const int selected = SelCount();
    if (selected == 0)
        return kept;
    std::vector<TListItem*> taken;
    taken.reserve(static_cast<std::size_t>(selected));
    FIndex.SelectedRows(taken, kept.FPlaces, static_cast<std::size_t>(-1));
    Deleting(taken);
    // Only selected rows leave, so focus on an unselected row stays with the list.
    if (FFocused && FFocused->Selected()) {
        kept.FFocused = FFocused;
        FFocused = nullptr;
    }
    RemoveSelectedRows(taken, kept.FPlaces);
    // The rows are not written to: they are all selected, which they are told when they come
    // back, and nothing asks for their block meanwhile.
    kept.FOwner = this;
    kept.FCount = taken.size();
    kept.FAllSelected = true;
    FKeptRows += taken.size();
    kept.FRows = std::move(taken);
    SelectionChanged();
    Changed();
    return kept;
}

TKeptRows TListItems::TakeAll() {
    TKeptRows kept;
    if (Count() == 0)
        return kept;
    // Told while the rows are still in the index and the focus is still set.
    Deleting(Rows());
    kept.FFocused = FFocused;
    kept.FCount = static_cast<std::size_t>(Count());
    // One inclusive run covers the list: 5 rows give {0, 4}. The early return for an empty list
    // keeps the subtraction from wrapping.
    kept.FPlaces.emplace_back(0, static_cast<std::uint32_t>(kept.FCount - 1));
    // True inside a bulk update, when the views already see no rows and EndUpdate resets them, so
    // the begin and end calls are skipped.
    const bool quiet = Detach();
    if (!quiet)
        beginResetModel();
    // The blocks go whole, their rows still in them: nothing is written to a row, and they
    // come back the same way.
    kept.FBlocks = FIndex.TakeBlocks();
    Restructured();
    FFocused = nullptr;
    if (!quiet)
        endResetModel();
    kept.FOwner = this;
    FKeptRows += kept.FCount;
    SelectionChanged();
    Changed();
    return kept;
}

TKeptRows TListItems::TakeAt(const TRowRuns& places) {
    TKeptRows kept;
    const auto count = static_cast<std::uint32_t>(Count());
    std::uint32_t after = 0;
    for (const auto& [first, last] : places) {
        // Runs may touch but not overlap: in 10 rows {2,4},{5,7} passes, while {2,4},{4,6} fails
        // because after is 5. All runs are checked before anything is changed.
        if (first < after || last < first || last >= count)
            throw std::invalid_argument("TakeAt: the places must be ascending runs of rows");
        after = last + 1;
    }
    if (places.empty())
        return kept;
    if (places.size() == 1 && places.front().first == 0 && places.front().second + 1 == count)
        return TakeAll();
    std::vector<TListItem*> rows = Rows();
    FIndex.SettleAll();
    std::vector<TListItem*> left;
    left.reserve(rows.size());
    std::uint32_t place = 0;
    for (const auto& [first, last] : places) {
        // With 10 rows and the runs {2,4},{7,7}, left collects 0, 1, 5, 6, 8, 9 and the batch
        // collects 2, 3, 4, 7.
        left.insert(left.end(), rows.begin() + static_cast<std::ptrdiff_t>(place),
                    rows.begin() + static_cast<std::ptrdiff_t>(first));
        kept.FRows.insert(kept.FRows.end(), rows.begin() + static_cast<std::ptrdiff_t>(first),
                          rows.begin() + static_cast<std::ptrdiff_t>(last) + 1);
        place = last + 1;
    }
    left.insert(left.end(), rows.begin() + static_cast<std::ptrdiff_t>(place), rows.end());
    Deleting(kept.FRows);
    for (TListItem* row : kept.FRows)
        if (row == FFocused) {
            kept.FFocused = row;
            FFocused = nullptr;
        }
    const bool quiet = Detach();
    const bool one = places.size() == 1;
    if (!quiet) {
        // A single run can be announced as a removal; several separate runs are told as one reset.
        if (one)
            beginRemoveRows({}, static_cast<int>(places.front().first),
                            static_cast<int>(places.front().second));
        else
            beginResetModel();
    }
    FIndex.Assign(left);
    Restructured();
    if (!quiet) {
        if (one)
            endRemoveRows();
        else
            endResetModel();
    }
    kept.FPlaces = places;
    Unlink(kept, kept.FRows, false);
    SelectionChanged();
    Changed();
    return kept;
}

// The batch is taken by value, so if Put throws, the rows it still counts are dropped along with
// the parameter.
void TListItems::Put(TKeptRows kept) {
    if (kept.Empty())
        return;
    if (kept.FOwner != this)
        throw std::invalid_argument("Put: the rows were kept by another list");
    if (!kept.FBlocks.empty()) {
        if (Count() == 0) {
            PutBlocks(kept);
            return;
        }
        kept.FRows = TRowIndex::RowsOf(kept.FBlocks, true);
    }
    if (kept.FAllSelected)
        for (TListItem* row : kept.FRows)
            row->FSelected = 1;
    // The size once the rows are back. With 6 rows present and 4 returning it is 10, so the last
    // place may be at most 9; the runs ascend, so checking the final one is enough.
    const std::size_t total = static_cast<std::size_t>(Count()) + kept.FRows.size();
    if (kept.FPlaces.back().second >= total)
        throw std::invalid_argument("Put: the list is not as it was when the rows were taken");
    FKeptRows -= kept.FRows.size();
    const bool quiet = Detach();
    // An empty list is refilled through Assign and announced as a reset, even for a single run.
    const bool one = kept.FPlaces.size() == 1 && Count() > 0;
    if (!quiet) {
        if (one)
            beginInsertRows({}, static_cast<int>(kept.FPlaces.front().first),
                            static_cast<int>(kept.FPlaces.front().second));
        else
            beginResetModel();
    }
    // Into the blocks there are: only the rows that come back are written to.
    if (Count() == 0)
        FIndex.Assign(kept.FRows);
    else
        FIndex.Merge(kept.FRows, kept.FPlaces);
    Restructured();
    if (kept.FFocused)
        FFocused = kept.FFocused;
    if (!quiet) {
        if (one)
            endInsertRows();
        else
            endResetModel();
    }
    kept.FRows.clear();
    // The rows belong to the list again; a count left here would make the batch's destructor
    // delete them.
    kept.FCount = 0;
    kept.FOwner = nullptr;
    SelectionChanged();
    ItemChanged();
    Changed();
}

// Only for an empty list: the blocks become its whole content, so no places are consulted.
void TListItems::PutBlocks(TKeptRows& kept) {
    FKeptRows -= kept.FCount;
    const bool quiet = Detach();
    if (!quiet)
        beginResetModel();
    FIndex.GiveBlocks(std::move(kept.FBlocks));
    Restructured();
    if (kept.FFocused)
        FFocused = kept.FFocused;
    if (!quiet)
        endResetModel();
    kept.FBlocks.clear();
    kept.FCount = 0;
    kept.FOwner = nullptr;
    SelectionChanged();
    ItemChanged();
    Changed();
}

void TListItems::SelectRuns(const TRowRuns& runs) {
    FIndex.SelectRuns(runs);
    // AllStatesChanged emits at once without looking at the update count, so a bulk update has to
    // be caught here and left to EndUpdate.
    if (FUpdateCount > 0)
        FPendingStates = true;
    else
        AllStatesChanged();
    SelectionChanged();
    ItemChanged();
}
