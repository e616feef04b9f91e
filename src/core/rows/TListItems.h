// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/rows/RowIndex.h"
#include "core/rows/SlabPool.h"
#include "core/rows/TextArena.h"

#include <QAbstractTableModel>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <vector>

class TListItems;

// A text of a row as the row keeps it: a view of its bytes, valid until a text of that row is
// set or the row ends, that turns into a std::string wherever one is wanted.
class TRowText : public std::string_view {
public:
    TRowText() = default;
    TRowText(std::string_view text) : std::string_view(text) {}
    TRowText(const std::string& text) : std::string_view(text) {}
    TRowText(const char* text) : std::string_view(text) {}
    operator std::string() const { return std::string(data(), size()); }
};

inline std::string operator+(const TRowText& a, const TRowText& b) {
    std::string joined;
    joined.reserve(a.size() + b.size());
    return joined.append(a).append(b);
}
inline std::string operator+(const TRowText& a, const std::string& b) {
    return a + TRowText(b);
}
inline std::string operator+(const std::string& a, const TRowText& b) {
    return TRowText(a) + b;
}
inline std::string operator+(const TRowText& a, const char* b) {
    return a + TRowText(b);
}
inline std::string operator+(const char* a, const TRowText& b) {
    return TRowText(a) + b;
}

// One row of a list view. The object stays the same for as long as the row exists, so callers
// may hold it across inserts, moves and deletions of other rows (never across its own deletion).
// Texts are bytes, kept as they were given and shown as UTF-8. A row's texts lie together in one
// block of its list's text arena; a caption that is the name part of the first sub-item (the
// name a file manager shows for the path there) is not kept twice but read from it.
class TListItem {
public:
    TRowText Caption() const;
    void SetCaption(std::string caption);

    // The sub-items, copied out.
    std::vector<std::string> SubItems() const;
    // The sub-item at index, or an empty text when the row has fewer.
    TRowText SubItem(std::size_t index) const;
    // At most MaxSubItems are kept (else std::length_error, nothing changed).
    void SetSubItems(std::vector<std::string> subItems);
    static constexpr std::size_t MaxSubItems = 0xFFFF;

    int ImageIndex() const { return static_cast<int>(FImageIndexPlusOne) - 1; }
    // imageIndex is -1 (none) or an index below MaxImageIndex.
    void SetImageIndex(int imageIndex);
    static constexpr int MaxImageIndex = (1 << 23) - 2;

    bool Selected() const;
    void SetSelected(bool selected);

    bool Focused() const;
    // Focusing moves the focus here and leaves the selection as it is.
    void SetFocused(bool focused);

    // The row's place, found by a search over the list's blocks and a look through one block:
    // rows are never renumbered as others come and go.
    int Index() const;
    TListItems* Owner() const { return FOwner; }
    // A number no other row of this list has had, 1 upwards; it stays with the row as it moves.
    std::uint64_t Serial() const { return FSerial; }

    // How wide a view measured the caption, or -1 when unknown: kept with the row so that a pass
    // over a million rows reads no caption. A new caption forgets it.
    int ShownWidth() const { return static_cast<int>(FShownWidthPlusOne) - 1; }
    void SetShownWidth(int width) const {
        FShownWidthPlusOne = static_cast<std::uint16_t>(std::clamp(width, -1, 0xFFFE) + 1);
    }

private:
    // Serials take 39 bits, enough for a million rows a second for six days; with the image
    // index, the selection and where the texts live they share one word, as a million rows
    // make every byte count.
    static constexpr std::uint64_t SerialMask = (std::uint64_t{1} << 39) - 1;
    // FCaptionSize of a caption read from the first sub-item's name part.
    static constexpr std::uint32_t NamedCaption = 0xFFFFFFFF;

    friend class TListItems;
    friend class TRowIndex;
    explicit TListItem(TListItems* owner) : FOwner(owner) {}

    // The bytes of the texts' block: the ends of the sub-items (4 bytes each, counted from
    // where the first begins), the caption's bytes unless it is read from the path, and the
    // sub-items' bytes one after the other.
    std::size_t TextBytes() const;
    std::string_view SubText(std::size_t index) const;
    // The texts become caption and the sub-items subItem(0 .. count - 1) in a block of their
    // own; the block they had goes back to the arena.
    template <typename SubItemAt>
    void Store(std::string_view caption, std::size_t count, SubItemAt subItem);

    TListItems* FOwner;
    // The block of the list's order (TRowIndex) the row is in.
    TRowBlock* FBlock = nullptr;
    std::uint64_t FSerial : 39 = 0;
    std::uint64_t FImageIndexPlusOne : 23 = 0;
    // The row's own selection; a block that took one selection for all its rows overrides it.
    std::uint64_t FSelected : 1 = 0;
    // The texts' block is the heap's, not the arena's (TTextArena::Pooled).
    std::uint64_t FHeapText : 1 = 0;
    // The texts' block in the list's arena, or null while the row has no texts.
    char* FText = nullptr;
    std::uint32_t FCaptionSize = 0;
    mutable std::uint16_t FShownWidthPlusOne = 0;
    std::uint16_t FSubCount = 0;
};

// Rows a list gave up whole (texts, image, serial, selection), with the places they had, so that
// they can come back exactly as they were (TListItems::Put) without a copy. Move-only; the list
// they came from must outlive them. Dropped while still held, the rows end.
class TKeptRows {
public:
    TKeptRows() = default;
    TKeptRows(TKeptRows&& other) noexcept;
    TKeptRows& operator=(TKeptRows&& other) noexcept;
    TKeptRows(const TKeptRows&) = delete;
    TKeptRows& operator=(const TKeptRows&) = delete;
    ~TKeptRows();

    std::size_t Size() const { return FCount; }
    bool Empty() const { return FCount == 0; }
    // The places the rows had in the list, in their order.
    const TRowRuns& Places() const { return FPlaces; }

private:
    friend class TListItems;
    void Drop();
    TListItems* FOwner = nullptr;
    // The rows, in order; or, when every row was taken, the blocks that held them, whole.
    std::vector<TListItem*> FRows;
    std::vector<std::unique_ptr<TRowBlock>> FBlocks;
    std::size_t FCount = 0;
    // Every row was selected (their own marks may not say so yet).
    bool FAllSelected = false;
    TRowRuns FPlaces;
    // The one of them that had the focus, or null.
    TListItem* FFocused = nullptr;
};

// The rows of a list view, with at most one focused row and any number of selected rows, kept
// apart: focusing never selects. It is also the item model the views draw from. GUI thread only.
class TListItems : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Roles { SelectedRole = Qt::UserRole + 1, FocusedRole };

    explicit TListItems(QObject* parent = nullptr);
    ~TListItems() override;

    int Count() const;
    // The row at index; index must be in 0 .. Count() - 1. O(log n), and O(1) when each call
    // asks for a row near the one before, as a walk over the rows does.
    TListItem* Item(int index) const;
    // Every row, in order.
    std::vector<TListItem*> Rows() const;

    // Calls visit(const TListItem&) for the rows first .. last in order, asking for their memory
    // ahead, as a pass over many rows needs.
    template <typename Visit> void ForEachRow(int first, int last, Visit visit) const {
        if (first > last)
            return;
        const auto& blocks = FIndex.Blocks();
        auto place = static_cast<std::uint32_t>(first);
        const auto end = static_cast<std::uint32_t>(last) + 1;
        for (std::size_t b = Item(first)->FBlock->Ordinal; b < blocks.size() && place < end; ++b) {
            const std::vector<TListItem*>& rows = blocks[b]->Rows;
            const std::uint32_t start = blocks[b]->Start;
            const auto stop =
                std::min<std::uint32_t>(end - start, static_cast<std::uint32_t>(rows.size()));
            for (std::uint32_t i = place - start; i < stop; ++i) {
                if (i + 16 < stop) {
                    __builtin_prefetch(rows[i + 16]);
                    __builtin_prefetch(reinterpret_cast<const char*>(rows[i + 16]) + 64);
                }
                visit(*rows[i]);
            }
            place = start + stop;
        }
    }

    TListItem* Add();
    // Inserts a row before index (0 .. Count()); the rows from there on move one down. Costs a
    // pass over the list's blocks, not its rows.
    TListItem* Insert(int index);
    // Deletes the row at index; OnDeletions and OnDeletion are raised while the row still exists.
    void Delete(int index);
    // Deletes every row, told by one OnDeletions while they still exist.
    void Clear();
    // Deletes every selected row in one pass, told by one OnDeletions while they exist; the
    // rows left keep their order. A list that removes rows one by one is quadratic in its length.
    void DeleteSelected();

    // The selected rows leave the list as DeleteSelected takes them, but are kept, not ended.
    TKeptRows TakeSelected();
    // Every row leaves the list as Clear takes them, kept.
    TKeptRows TakeAll();
    // The rows at places (runs within Count()) leave the list, kept, told by one OnDeletions.
    TKeptRows TakeAt(const TRowRuns& places);
    // Kept rows of this list come back to the places they had, with their selection and focus,
    // the rows now there moving down: the list must be as it was when they were taken. One
    // change for the views however many rows come.
    void Put(TKeptRows kept);
    // The places of the selected rows; and exactly the rows of runs selected (in one pass).
    TRowRuns SelectedRuns() const { return FIndex.SelectedRuns(); }
    void SelectRuns(const TRowRuns& runs);

    // Grows at every change of which rows there are or of their order; and at every change of a
    // row's caption or sub-items. Whoever keeps places or texts of rows can tell they still hold.
    std::uint64_t StructureStamp() const { return FStructureStamp; }
    std::uint64_t TextStamp() const { return FTextStamp; }
    // The serial the newest row got (rows made later have greater ones).
    std::uint64_t LastSerial() const { return FLastSerial; }
    // What a view's edit of a caption does in place of setting it, given the row and the new
    // caption (one line, differing from the old one); unset, the caption is set.
    void SetCaptionEditor(std::function<void(TListItem&, std::string)> editor) {
        FCaptionEditor = std::move(editor);
    }

    TListItem* Focused() const { return FFocused; }
    void SetFocused(TListItem* item);

    int SelCount() const;
    // The selected row with the lowest index, or null. These three cost a pass over the list's
    // blocks and a look through one block.
    TListItem* FirstSelected() const;
    // The selected row of rank k (0 = the lowest), or null when fewer are selected.
    TListItem* NthSelected(int k) const;
    // How many selected rows lie before index.
    int SelectedBefore(int index) const;
    void SelectAll();
    void ClearSelection();
    // Selects the rows first .. last (in either order), and unselects the others unless
    // keepOthers. The cost follows the rows whose selection changes.
    void SelectRange(int first, int last, bool keepOthers);

    // A bulk change: until the matching EndUpdate, changes reach the views and the OnChange and
    // OnSelectionChanged signals once, at the end, instead of once per row. Rows added or removed
    // meanwhile are not shown until then. Pairs nest; OnDeletion is still raised at once.
    void BeginUpdate();
    void EndUpdate();
    bool Updating() const { return FUpdateCount > 0; }

    // Puts the rows in a new order: order[i] is the present index of the row that goes to place
    // i, and order must hold every index once (else std::invalid_argument, nothing moved). The
    // rows keep their objects, selection and focus; the views see one layout change.
    void Reorder(const std::vector<int>& order);

    // Moves the row at from to place to (both 0 .. Count() - 1), the rows between shifting by
    // one. The row keeps its object, selection and focus; the views see one move of one row.
    void Move(int from, int to);

    // Sorts the rows, stably, by keys made once per row: makeKey(const TListItem&) gives a row's
    // key and less(key, key) their order. One layout change, however many rows move.
    template <typename MakeKey, typename Less> void Sort(MakeKey makeKey, Less less) {
        using TKey = std::decay_t<std::invoke_result_t<MakeKey&, const TListItem&>>;
        const std::vector<TListItem*> rows = Rows();
        std::vector<TKey> keys;
        keys.reserve(rows.size());
        for (const TListItem* row : rows)
            keys.push_back(makeKey(*row));
        std::vector<int> order(rows.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return less(keys[static_cast<std::size_t>(a)], keys[static_cast<std::size_t>(b)]);
        });
        Reorder(order);
    }

    // Column headers for the report style; the first column shows the caption, the others
    // the sub-items in order.
    void SetColumns(std::vector<QString> titles);
    // How each column's texts align; columns not given align left.
    void SetColumnAlignments(std::vector<Qt::Alignment> alignments);
    // Which text a row shows in a column of the report style; unset, column 0 shows the caption
    // and column c the sub-item c - 1. The text must live as long as the row does.
    void SetColumnText(std::function<TRowText(const TListItem&, int column)> text) {
        FColumnText = std::move(text);
    }

    // Whether a column-text function is set (SetColumnText).
    bool HasColumnText() const { return static_cast<bool>(FColumnText); }
    // Every row's kept width forgotten, as when the font they were measured in changed.
    void ForgetShownWidths() const {
        ForEachRow(0, Count() - 1, [](const TListItem& row) { row.SetShownWidth(-1); });
    }

    // The text a row shows in a column of the report style (the caption in the list styles).
    TRowText ShownText(const TListItem& item, int column) const;

    // Supplies the icon of an image index (QIcon in a QVariant); unset, rows show no icon.
    void SetIconProvider(std::function<QVariant(int)> provider) {
        FIconProvider = std::move(provider);
    }

    // Whether a view may edit captions in place; the edited text becomes the caption.
    void SetEditable(bool editable) { FEditable = editable; }
    bool Editable() const { return FEditable; }

    // The views' layouts ask for every row's index: the base class's checks, with the counts
    // called directly instead of through the virtual table.
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

Q_SIGNALS:
    // Rows about to go, all of one deletion at once, in order, while they still exist: whoever
    // holds a row lets go of it here. Raised for every deletion, of one row or of many.
    void OnDeletions(const std::vector<TListItem*>& rows);
    // The same, row by row, for listeners that take one row at a time; raised only while one is
    // connected, as a million calls would cost more than the deletion.
    void OnDeletion(TListItem* item);
    // The selection or the focus changed.
    void OnSelectionChanged();
    // Rows came, went or changed their texts.
    void OnChange();
    // A row's caption, sub-items, image, selection or focus was set. Rows coming and going
    // (and the selection they take with them) do not raise it, as the platform's list view
    // reports no item change for an insertion or a deletion.
    void OnItemChanged();
    // A row's caption was set, also inside a bulk update (a sorted view places the row by it).
    void OnCaptionSet(TListItem* item);

private:
    friend class TListItem;
    friend class TKeptRows;
    // A row's texts or image changed; StateChanged: its selection or focus.
    void RowChanged(const TListItem* item);
    void StateChanged(const TListItem* item);
    void AllRowsChanged();
    void AllStatesChanged();
    // The selection of rows in these ranges (first, last; ascending) changed.
    void StatesChanged(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& ranges);
    // Structure changed: the remembered place of the last row asked for is no longer known.
    void Restructured() {
        FCursor = nullptr;
        ++FStructureStamp;
    }
    // Raises OnDeletions, and OnDeletion for each row while anyone listens to it.
    void Deleting(const std::vector<TListItem*>& rows);
    // The rows go after every signal about them has been raised; many go off the GUI thread.
    void DeleteAll(std::vector<TListItem*> rows);
    // A new row in the pool's storage, and a row's end there with its texts.
    TListItem* NewRow();
    void FreeRow(TListItem* row);
    // A row's texts given back to the arena; the row has none.
    void FreeText(TListItem& row);
    // Waits for the last large deletion to end and takes back the storage of its rows.
    void Reclaim();
    // Inside a bulk update, the first change of rows shows the views an empty list until the end,
    // so they never read rows they were not told of.
    bool Detach();
    // Past this many runs of selected rows the views are told to start afresh instead of being
    // told of each run; it costs the same whatever the count.
    static constexpr std::size_t ManyRuns = 32;
    // The selected rows (given in order, with their runs of adjacent indexes) leave the index,
    // the views told run by run or, past ManyRuns runs, by one reset.
    void RemoveSelectedRows(const std::vector<TListItem*>& rows,
                            const std::vector<std::pair<std::uint32_t, std::uint32_t>>& runs);
    void Changed();
    void SelectionChanged();
    void ItemChanged();
    // The rows taken leave the index's hold: no block, each with the selection it had.
    void Unlink(TKeptRows& kept, const std::vector<TListItem*>& rows, bool allSelected);
    // Kept rows given up for good.
    void DropKept(TKeptRows& kept);
    // Rows taken with their blocks come back into an empty list.
    void PutBlocks(TKeptRows& kept);

    int FUpdateCount = 0;
    bool FDetached = false;
    bool FPendingData = false;
    bool FPendingStates = false;
    bool FPendingChange = false;
    bool FPendingSelection = false;
    bool FPendingItemChange = false;
    std::vector<Qt::Alignment> FAlignments;
    std::function<TRowText(const TListItem&, int)> FColumnText;

    // The rows' order; the list owns the rows.
    TRowIndex FIndex;
    // The last row Item gave and its place, so that a walk over the rows steps within its block
    // instead of searching; null after any change of structure.
    mutable TListItem* FCursor = nullptr;
    mutable int FCursorIndex = 0;
    std::vector<QString> FColumns;
    TListItem* FFocused = nullptr;
    std::uint64_t FLastSerial = 0;
    bool FEditable = false;
    std::function<QVariant(int)> FIconProvider;
    // Where the rows live: one after the other, so that walks over many of them are fast.
    TSlabPool<TListItem> FPool;
    // Where the rows' texts live, one block a row.
    TTextArena FTexts;
    // Destroys the rows of the last large deletion (Doomed) while the GUI thread goes on; their
    // slots and texts come back to the pool and the arena (Freed, TextsFreed) once it is done,
    // or their slabs and chunks (Slabs, TextChunks) go with them when the list was left empty.
    // One is kept only while its thread runs.
    struct TDisposal {
        std::thread Thread;
        std::vector<TListItem*> Doomed;
        TSlabPool<TListItem>::TSlabs Slabs;
        TSlabPool<TListItem>::TChain Freed;
        TTextArena::TChunks TextChunks;
        TTextArena::TChain TextsFreed;
        std::atomic<bool> Done{false};
    };
    std::unique_ptr<TDisposal> FDisposal;
    std::uint64_t FStructureStamp = 0;
    std::uint64_t FTextStamp = 0;
    // Rows kept out of the list (TKeptRows): their storage stays while the list is empty.
    std::size_t FKeptRows = 0;
    std::function<void(TListItem&, std::string)> FCaptionEditor;
};
