// SPDX-License-Identifier: GPL-3.0-or-later
// The rows themselves: their objects and storage, their order, their selection and focus.
#include "core/rows/TListItems.h"

#include <QMetaMethod>

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <system_error>

namespace {
// The end of sub-item index within the sub-items' bytes, as the block keeps it.
std::uint32_t EndAt(const char* ends, std::size_t index) {
    std::uint32_t end = 0;
    std::memcpy(&end, ends + index * sizeof end, sizeof end);
    return end;
}

// What follows the last delimiter: the name a file manager shows for a path.
std::string_view NameOf(std::string_view path) {
    const std::size_t delimiter = path.rfind('/');
    return delimiter == std::string_view::npos ? path : path.substr(delimiter + 1);
}
} // namespace

std::size_t TListItem::TextBytes() const {
    if (!FText)
        return 0;
    const std::size_t ends = FSubCount * sizeof(std::uint32_t);
    return ends + (FCaptionSize == NamedCaption ? 0 : FCaptionSize) +
           (FSubCount > 0 ? EndAt(FText, FSubCount - 1u) : 0);
}

std::string_view TListItem::SubText(std::size_t index) const {
    if (index >= FSubCount)
        return {};
    const char* bytes = FText + FSubCount * sizeof(std::uint32_t) +
                        (FCaptionSize == NamedCaption ? 0 : FCaptionSize);
    const std::uint32_t begin = index == 0 ? 0 : EndAt(FText, index - 1);
    return {bytes + begin, EndAt(FText, index) - begin};
}

TRowText TListItem::Caption() const {
    if (FCaptionSize == NamedCaption)
        return NameOf(SubText(0));
    return std::string_view(FText ? FText + FSubCount * sizeof(std::uint32_t) : nullptr,
                            FCaptionSize);
}

TRowText TListItem::SubItem(std::size_t index) const {
    return SubText(index);
}

std::vector<std::string> TListItem::SubItems() const {
    std::vector<std::string> subItems;
    subItems.reserve(FSubCount);
    for (std::size_t i = 0; i < FSubCount; ++i)
        subItems.emplace_back(SubText(i));
    return subItems;
}

// The new block is written whole before the old one goes, as caption and sub-items may be read
// from it.
template <typename SubItemAt>
void TListItem::Store(std::string_view caption, std::size_t count, SubItemAt subItem) {
    if (count > MaxSubItems)
        throw std::length_error("SetSubItems: too many sub-items");
    if (caption.size() >= NamedCaption)
        throw std::length_error("SetCaption: too long a caption");
    std::size_t subBytes = 0;
    for (std::size_t i = 0; i < count; ++i)
        subBytes += std::string_view(subItem(i)).size();
    if (subBytes > 0xFFFFFFFFu)
        throw std::length_error("SetSubItems: too long sub-items");
    const bool named = count > 0 && caption == NameOf(subItem(0));
    const std::size_t captionBytes = named ? 0 : caption.size();
    const std::size_t size = count * sizeof(std::uint32_t) + captionBytes + subBytes;
    char* text = size > 0 ? FOwner->FTexts.Take(size) : nullptr;
    char* at = text + count * sizeof(std::uint32_t);
    if (captionBytes > 0)
        std::memcpy(at, caption.data(), captionBytes);
    at += captionBytes;
    std::uint32_t end = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view sub = subItem(i);
        if (!sub.empty())
            std::memcpy(at + end, sub.data(), sub.size());
        end += static_cast<std::uint32_t>(sub.size());
        std::memcpy(text + i * sizeof end, &end, sizeof end);
    }
    FOwner->FreeText(*this);
    FText = text;
    FHeapText = size > 0 && !TTextArena::Pooled(size);
    FCaptionSize = named ? NamedCaption : static_cast<std::uint32_t>(caption.size());
    FSubCount = static_cast<std::uint16_t>(count);
}

void TListItem::SetCaption(std::string caption) {
    Store(caption, FSubCount, [this](std::size_t i) { return SubText(i); });
    FShownWidthPlusOne = 0;
    ++FOwner->FTextStamp;
    FOwner->RowChanged(this);
    FOwner->Changed();
    FOwner->ItemChanged();
    Q_EMIT FOwner->OnCaptionSet(this);
}

void TListItem::SetSubItems(std::vector<std::string> subItems) {
    // The caption is read from the old block while the new one is written.
    Store(Caption(), subItems.size(),
          [&subItems](std::size_t i) { return std::string_view(subItems[i]); });
    ++FOwner->FTextStamp;
    FOwner->RowChanged(this);
    FOwner->Changed();
    FOwner->ItemChanged();
}

void TListItem::SetImageIndex(int imageIndex) {
    FImageIndexPlusOne =
        static_cast<std::uint64_t>(std::clamp(imageIndex, -1, MaxImageIndex) + 1) & 0x7FFFFF;
    FOwner->RowChanged(this);
    FOwner->ItemChanged();
}

void TListItem::SetSelected(bool selected) {
    if (selected == Selected())
        return;
    FOwner->FIndex.SetSelected(this, selected);
    FOwner->StateChanged(this);
    FOwner->SelectionChanged();
    FOwner->ItemChanged();
}

bool TListItem::Selected() const {
    return TRowIndex::Selected(this);
}

int TListItem::Index() const {
    if (FOwner->FCursor == this)
        return FOwner->FCursorIndex;
    return static_cast<int>(FOwner->FIndex.IndexOf(this));
}

bool TListItem::Focused() const {
    return FOwner->FFocused == this;
}

void TListItem::SetFocused(bool focused) {
    if (focused)
        FOwner->SetFocused(this);
    else if (Focused())
        FOwner->SetFocused(nullptr);
}

TListItems::TListItems(QObject* parent) : QAbstractTableModel(parent) {}

TListItems::~TListItems() {
    Reclaim();
    for (TListItem* row : Rows())
        FreeText(*row);
}

int TListItems::Count() const {
    return static_cast<int>(FIndex.Size());
}

int TListItems::SelCount() const {
    return static_cast<int>(FIndex.SelectedCount());
}

TListItem* TListItems::Item(int index) const {
    if (FCursor && index == FCursorIndex)
        return FCursor;
    const auto at = static_cast<std::uint32_t>(index);
    // Within the block of the row before, or the next one, as a walk goes; else a search.
    const TRowBlock* block = FCursor ? FCursor->FBlock : nullptr;
    if (block && at >= block->Start + block->Rows.size() && at < FIndex.Size() &&
        block->Ordinal + 1 < FIndex.Blocks().size())
        block = FIndex.Blocks()[block->Ordinal + 1].get();
    FCursor = block && at >= block->Start && at < block->Start + block->Rows.size()
                  ? block->Rows[at - block->Start]
                  : FIndex.At(at);
    FCursorIndex = index;
    return FCursor;
}

std::vector<TListItem*> TListItems::Rows() const {
    return FIndex.Rows();
}

void TListItems::Deleting(const std::vector<TListItem*>& rows) {
    Q_EMIT OnDeletions(rows);
    if (isSignalConnected(QMetaMethod::fromSignal(&TListItems::OnDeletion)))
        for (TListItem* row : rows)
            Q_EMIT OnDeletion(row);
}

// Unlinked and told of, the rows are plain data that nothing reaches any more: a large batch
// is given up by a thread of its own, which the next batch, a row that needs storage and the
// list's end wait for, so that a clear of a million rows does not keep the window waiting on a
// million writes to memory it would otherwise not touch. A list left empty gives its slabs and
// chunks up with its rows; only texts too long for the arena are freed one by one.
void TListItems::DeleteAll(std::vector<TListItem*> rows) {
    constexpr std::size_t ManyRows = 20000;
    Reclaim();
    const bool emptied = Count() == 0 && FKeptRows == 0;
    if (rows.size() < ManyRows) {
        for (TListItem* row : rows)
            FreeRow(row);
        if (emptied) {
            FPool.Release();
            FTexts.Release();
        }
        return;
    }
    auto disposal = std::make_unique<TDisposal>();
    disposal->Doomed = std::move(rows);
    if (emptied) {
        disposal->Slabs = FPool.Release();
        disposal->TextChunks = FTexts.Release();
    }
    // Gives up one row: its texts and its slot, to the chains the list takes back, or, when the
    // list was left empty, only a text of the heap's.
    const auto giveUp = [emptied](TDisposal& to, TListItem* row) {
        if (row->FText && (!emptied || row->FHeapText))
            to.TextsFreed.Link(row->FText, row->TextBytes());
        row->~TListItem();
        if (!emptied)
            to.Freed.Link(row);
    };
    try {
        disposal->Thread = std::thread([disposal = disposal.get(), giveUp] {
            for (TListItem* row : disposal->Doomed)
                giveUp(*disposal, row);
            std::vector<TListItem*>().swap(disposal->Doomed);
            disposal->Slabs.clear();
            disposal->TextChunks.clear();
            disposal->Done.store(true, std::memory_order_release);
        });
    } catch (const std::system_error&) {
        // No thread to be had: the rows go now, and nothing is left for the list's end to wait
        // for.
        for (TListItem* row : disposal->Doomed)
            giveUp(*disposal, row);
        FPool.Give(disposal->Freed);
        FTexts.Give(disposal->TextsFreed);
        return;
    }
    FDisposal = std::move(disposal);
}

void TListItems::Reclaim() {
    if (!FDisposal)
        return;
    FDisposal->Thread.join();
    FPool.Give(FDisposal->Freed);
    FTexts.Give(FDisposal->TextsFreed);
    FDisposal.reset();
}

TListItem* TListItems::NewRow() {
    if (FDisposal && FDisposal->Done.load(std::memory_order_acquire))
        Reclaim();
    auto* row = new (FPool.Take()) TListItem(this);
    row->FSerial = ++FLastSerial & TListItem::SerialMask;
    return row;
}

void TListItems::FreeText(TListItem& row) {
    if (row.FText)
        FTexts.Give(row.FText, row.TextBytes());
    row.FText = nullptr;
    row.FHeapText = 0;
    row.FCaptionSize = 0;
    row.FSubCount = 0;
}

void TListItems::FreeRow(TListItem* row) {
    FreeText(*row);
    row->~TListItem();
    FPool.Give(row);
}

TListItem* TListItems::Add() {
    return Insert(Count());
}

TListItem* TListItems::Insert(int index) {
    index = std::clamp(index, 0, Count());
    const bool quiet = Detach();
    if (!quiet)
        beginInsertRows({}, index, index);
    TListItem* row = NewRow();
    FIndex.Insert(row, static_cast<std::uint32_t>(index));
    Restructured();
    if (!quiet)
        endInsertRows();
    Changed();
    return row;
}

void TListItems::Delete(int index) {
    if (index < 0 || index >= Count())
        return;
    TListItem* row = Item(index);
    Deleting({row});
    const bool hadState = row->Selected() || row == FFocused;
    if (row == FFocused)
        FFocused = nullptr;
    const bool quiet = Detach();
    if (!quiet)
        beginRemoveRows({}, index, index);
    FIndex.Remove(row);
    Restructured();
    FreeRow(row);
    if (!quiet)
        endRemoveRows();
    if (hadState)
        SelectionChanged();
    Changed();
}

void TListItems::Clear() {
    if (Count() == 0)
        return;
    std::vector<TListItem*> rows = Rows();
    Deleting(rows);
    const bool quiet = Detach();
    if (!quiet)
        beginResetModel();
    FIndex.Clear();
    Restructured();
    FFocused = nullptr;
    if (!quiet)
        endResetModel();
    DeleteAll(std::move(rows));
    SelectionChanged();
    Changed();
}

void TListItems::RemoveSelectedRows(
    const std::vector<TListItem*>& rows,
    const std::vector<std::pair<std::uint32_t, std::uint32_t>>& runs) {
    const bool quiet = Detach();
    if (runs.size() <= ManyRuns) {
        for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
            if (!quiet)
                beginRemoveRows({}, static_cast<int>(run->first), static_cast<int>(run->second));
            FIndex.RemoveRange(run->first, run->second - run->first + 1);
            Restructured();
            if (!quiet)
                endRemoveRows();
        }
    } else {
        if (!quiet)
            beginResetModel();
        FIndex.RemoveSelected(rows);
        Restructured();
        if (!quiet)
            endResetModel();
    }
}

void TListItems::DeleteSelected() {
    const int selected = SelCount();
    if (selected == 0)
        return;
    // One pass over the blocks that hold any gathers the rows that go, noting runs of adjacent
    // selected rows on the way; blocks all selected are taken whole. Past a few dozen runs the
    // views are told to start afresh, which costs the same whatever the count; so the runs are
    // counted no further.
    std::vector<TListItem*> doomed;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> places;
    doomed.reserve(static_cast<std::size_t>(selected));
    FIndex.SelectedRows(doomed, places, ManyRuns);
    Deleting(doomed);
    if (FFocused && FFocused->Selected())
        FFocused = nullptr;
    RemoveSelectedRows(doomed, places);
    DeleteAll(std::move(doomed));
    SelectionChanged();
    Changed();
}

void TListItems::SetFocused(TListItem* item) {
    if (item == FFocused)
        return;
    TListItem* old = FFocused;
    FFocused = item;
    if (old)
        StateChanged(old);
    if (item)
        StateChanged(item);
    SelectionChanged();
    ItemChanged();
}

TListItem* TListItems::FirstSelected() const {
    return FIndex.SelectedCount() > 0 ? FIndex.NthSelected(0) : nullptr;
}

TListItem* TListItems::NthSelected(int k) const {
    return k < 0 || k >= SelCount() ? nullptr : FIndex.NthSelected(static_cast<std::uint32_t>(k));
}

int TListItems::SelectedBefore(int index) const {
    if (index <= 0)
        return 0;
    return static_cast<int>(FIndex.SelectedBefore(static_cast<std::uint32_t>(index)));
}

void TListItems::SelectAll() {
    SelectRange(0, Count() - 1, false);
}

void TListItems::ClearSelection() {
    if (SelCount() == 0)
        return;
    // An empty range: every row is outside it.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> flipped;
    FIndex.SelectEach(1, 0, false, flipped);
    StatesChanged(flipped);
    SelectionChanged();
    ItemChanged();
}

void TListItems::SelectRange(int first, int last, bool keepOthers) {
    if (Count() == 0)
        return;
    if (first > last)
        std::swap(first, last);
    first = std::max(first, 0);
    last = std::min(last, Count() - 1);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> flipped;
    if (first <= last)
        FIndex.SelectEach(static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(last),
                          keepOthers, flipped);
    StatesChanged(flipped);
    SelectionChanged();
    ItemChanged();
}

void TListItems::Reorder(const std::vector<int>& order) {
    const std::size_t count = FIndex.Size();
    if (order.size() != count)
        throw std::invalid_argument("Reorder: the order must name every row once");
    std::vector<int> newRow(count, -1);
    for (std::size_t place = 0; place < count; ++place) {
        const int from = order[place];
        if (from < 0 || static_cast<std::size_t>(from) >= count ||
            newRow[static_cast<std::size_t>(from)] >= 0)
            throw std::invalid_argument("Reorder: the order must name every row once");
        newRow[static_cast<std::size_t>(from)] = static_cast<int>(place);
    }
    if (count == 0)
        return;
    const bool quiet = Detach();
    if (!quiet)
        Q_EMIT layoutAboutToBeChanged();
    const std::vector<TListItem*> rows = Rows();
    // The rows leave their blocks: each takes its selection along.
    FIndex.SettleAll();
    std::vector<TListItem*> moved;
    moved.reserve(count);
    for (const int from : order)
        moved.push_back(rows[static_cast<std::size_t>(from)]);
    FIndex.Assign(moved);
    Restructured();
    if (!quiet) {
        const QModelIndexList before = persistentIndexList();
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex& held : before)
            after.append(held.isValid()
                             ? index(newRow[static_cast<std::size_t>(held.row())], held.column())
                             : held);
        changePersistentIndexList(before, after);
        Q_EMIT layoutChanged();
    }
    Changed();
}

void TListItems::Move(int from, int to) {
    if (from < 0 || from >= Count() || to < 0 || to >= Count())
        throw std::out_of_range("Move: no row at that place");
    if (from == to)
        return;
    const bool quiet = Detach();
    // The model counts the destination before the move: past the row itself when moving down.
    if (!quiet)
        beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
    // The row leaves the order and comes back at its new place; its selection goes with it.
    TListItem* row = Item(from);
    const bool selected = row->Selected();
    FIndex.Remove(row);
    row->FSelected = selected;
    FIndex.Insert(row, static_cast<std::uint32_t>(to));
    Restructured();
    if (!quiet)
        endMoveRows();
    Changed();
}
