/*
 * Keeps the rows of a list in a tree ordered by place, which also counts the selected ones, and
 * presents them to Qt views as a table model. Rows added at the end during a bulk update wait in
 * FTail until Flush joins them to FRoot. Outside such an update a change of rows is wrapped in the
 * model's begin and end calls; inside one, Detach shows the views an empty list and EndUpdate
 * resets them once. Setters on a row report through its owner, which signals at once or leaves a
 * pending flag for EndUpdate.
 */
#include "platform/widgets/TListItems.h"

#include "platform/OneLineText.h"
#include "platform/widgets/RowTree.h"

#include <QMetaMethod>

#include <algorithm>
#include <stdexcept>

namespace {
const std::string NoText;

// A row shows at most this many bytes of a text: however long a caption or path is, painting
// it costs no more than a line's width needs, while the row keeps every byte.
constexpr std::size_t ShownBytes = 4096;

QString Shown(const std::string& text) {
    std::size_t size = text.size();
    if (size > ShownBytes) {
        // text[size] is the first byte left out. If a three-byte character takes bytes 4095 to
        // 4097, text[4096] is a continuation byte, so the cut steps back to 4095 and drops the
        // whole character. Cutting at 4096 would show a replacement character before the ellipsis.
        size = ShownBytes;
        // Not inside a UTF-8 sequence: back up over its continuation bytes.
        while (size > 0 && (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80)
            --size;
    }
    QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(size));
    if (size < text.size())
        shown += QChar(0x2026);
    return shown;
}
} // namespace

void TListItem::SetCaption(std::string caption) {
    // A swap, not a move: moving a short text into a long one's place keeps the long one's
    // memory, which a million rows renamed by a load would hold on to.
    FCaption.swap(caption);
    // The new text is in place before anyone is told, since a view may read it back while handling
    // the signal. OnCaptionSet goes last and is not held back by a bulk update; nothing here
    // touches the row after it.
    FOwner->RowChanged(this);
    FOwner->Changed();
    FOwner->ItemChanged();
    Q_EMIT FOwner->OnCaptionSet(this);
}

const std::string& TListItem::SubItem(std::size_t index) const {
    return index < FSubItems.size() ? FSubItems[index] : NoText;
}

void TListItem::SetSubItems(std::vector<std::string> subItems) {
    FSubItems = std::move(subItems);
    FOwner->RowChanged(this);
    FOwner->Changed();
    FOwner->ItemChanged();
}

void TListItem::SetImageIndex(int imageIndex) {
    // Stored one higher, so that no image, -1, becomes 0 and the field needs no sign: 5 is kept as
    // 6. Values below -1 count as -1, and those above MaxImageIndex as MaxImageIndex.
    FImageIndexPlusOne =
        static_cast<std::uint64_t>(std::clamp(imageIndex, -1, MaxImageIndex) + 1) & 0x7FFFFF;
    FOwner->RowChanged(this);
    FOwner->ItemChanged();
}

void TListItem::SetSelected(bool selected) {
    if (selected == Selected())
        return;
    // A row added in a bulk update may still be waiting in FTail, outside the tree; it must be
    // linked before the tree marks it.
    FOwner->Flush();
    TRowTree::SetSelected(this, selected);
    FOwner->StateChanged(this);
    FOwner->SelectionChanged();
    FOwner->ItemChanged();
}

bool TListItem::Selected() const {
    return TRowTree::SelectedInTree(this);
}

int TListItem::Index() const {
    // Rows waiting in FTail come after the whole tree, so they cannot alter the cursor row's
    // place. Any other row may itself be waiting, hence the flush before the tree is asked.
    if (FOwner->FCursor == this)
        return FOwner->FCursorIndex;
    FOwner->Flush();
    return static_cast<int>(TRowTree::IndexOf(this));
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
    // Destroying a std::thread that is still joinable ends the program, so a running disposal is
    // waited for first. The remaining rows are then freed without OnDeletion.
    if (FDisposal.joinable())
        FDisposal.join();
    for (TListItem* row : Rows())
        delete row;
}

int TListItems::Count() const {
    // Adds the waiting rows instead of flushing them. Insert asks for the count on each call, so a
    // flush here would join the rows one at a time and undo the batching.
    return static_cast<int>(TRowTree::Size(FRoot) + FTail.size());
}

int TListItems::SelCount() const {
    return static_cast<int>(TRowTree::SelectedBelow(Root()));
}

// Remembers the last row asked for, so that reading neighbours in turn steps along the tree: after
// row 5, row 6 or 4 is reached by Next or Prev, while row 9 is looked up from the root. Flush runs
// first because it may drop the cursor.
TListItem* TListItems::Item(int index) const {
    Flush();
    const auto at = static_cast<std::uint32_t>(index);
    if (FCursor && index == FCursorIndex + 1)
        FCursor = TRowTree::Next(FCursor);
    else if (FCursor && index == FCursorIndex - 1)
        FCursor = TRowTree::Prev(FCursor);
    else if (!FCursor || index != FCursorIndex)
        FCursor = TRowTree::At(Root(), at);
    FCursorIndex = index;
    return FCursor;
}

std::vector<TListItem*> TListItems::Rows() const {
    return TRowTree::InOrder(Root());
}

// Callers run this before they unlink the rows, so handlers can still read them. The batch is
// announced as a whole first; the walk that raises OnDeletion for each row is skipped when nothing
// is connected to it.
void TListItems::Deleting(const std::vector<TListItem*>& rows) {
    Q_EMIT OnDeletions(rows);
    if (isSignalConnected(QMetaMethod::fromSignal(&TListItems::OnDeletion)))
        for (TListItem* row : rows)
            Q_EMIT OnDeletion(row);
}

// Unlinked and told of, the rows are plain data that nothing reaches any more: a large batch
// is freed by a thread of its own, which the next batch and the list's end wait for, so that a
// clear of a million rows does not keep the window waiting on a few million frees.
void TListItems::DeleteAll(std::vector<TListItem*> rows) {
    constexpr std::size_t ManyRows = 20000;
    if (FDisposal.joinable())
        FDisposal.join();
    if (rows.size() < ManyRows) {
        for (TListItem* row : rows)
            delete row;
        return;
    }
    FDisposal = std::thread([doomed = std::move(rows)] {
        for (TListItem* row : doomed)
            delete row;
    });
}

TListItem* TListItems::Add() {
    return Insert(Count());
}

TListItem* TListItems::Insert(int index) {
    index = std::clamp(index, 0, Count());
    // Detach returns true inside a bulk update; the views then see no rows, so the begin and end
    // calls must be left out.
    const bool quiet = Detach();
    // Inside a bulk update rows added at the end wait in line, to join the order in one pass.
    if (quiet && index == Count()) {
        auto* row = new TListItem(this);
        row->FSerial = ++FLastSerial & TListItem::SerialMask;
        FTail.push_back(row);
        Changed();
        return row;
    }
    if (!quiet)
        beginInsertRows({}, index, index);
    auto* row = new TListItem(this);
    row->FSerial = ++FLastSerial & TListItem::SerialMask;
    FRoot = TRowTree::Insert(Root(), row, static_cast<std::uint32_t>(index));
    // Restructured follows every change of FRoot made in these methods except Flush's, which drops
    // the cursor itself; a new operation on the tree must do the same.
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
    // Read before the row is unselected and the focus cleared below, as afterwards nothing would
    // tell that the selection or focus has changed.
    const bool hadState = row->Selected() || row == FFocused;
    if (row == FFocused)
        FFocused = nullptr;
    const bool quiet = Detach();
    if (!quiet)
        beginRemoveRows({}, index, index);
    TRowTree::SetSelected(row, false);
    FRoot = TRowTree::Remove(Root(), row);
    Restructured();
    delete row;
    if (!quiet)
        endRemoveRows();
    if (hadState)
        SelectionChanged();
    Changed();
}

void TListItems::Clear() {
    if (!Root())
        return;
    std::vector<TListItem*> rows = Rows();
    Deleting(rows);
    const bool quiet = Detach();
    if (!quiet)
        beginResetModel();
    FRoot = nullptr;
    Restructured();
    FFocused = nullptr;
    if (!quiet)
        endResetModel();
    DeleteAll(std::move(rows));
    SelectionChanged();
    Changed();
}

// Rows are gathered with their runs, announced, unlinked and then freed. The selection counts as
// few when 32 times its size is below the row count: of 1000 rows, 31 selected give 992 and are
// looked up one by one, while 32 give 1024 and take the full walk.
void TListItems::DeleteSelected() {
    const int selected = SelCount();
    if (selected == 0)
        return;
    // Few selected rows are found through the selection counts; many, in one walk over all,
    // whose places the walk gives. Runs of adjacent selected rows are noted as they are found.
    const bool few = std::int64_t{selected} * 32 < Count();
    std::vector<TListItem*> doomed;
    std::vector<TListItem*> kept;
    std::vector<std::pair<int, int>> runs;
    // Places must come in rising order. For 3, 4 and 7 the runs become 3-4 and 7-7.
    const auto note = [&runs](int i) {
        if (!runs.empty() && runs.back().second == i - 1)
            runs.back().second = i;
        else
            runs.emplace_back(i, i);
    };
    doomed.reserve(static_cast<std::size_t>(selected));
    if (few) {
        for (int k = 0; k < selected; ++k) {
            doomed.push_back(NthSelected(k));
            note(doomed.back()->Index());
        }
    } else {
        kept.reserve(static_cast<std::size_t>(Count() - selected));
        std::vector<std::pair<std::uint32_t, std::uint32_t>> places;
        TRowTree::Partition(Root(), doomed, kept, places);
        runs.reserve(places.size());
        for (const auto& [first, last] : places)
            runs.emplace_back(static_cast<int>(first), static_cast<int>(last));
    }
    Deleting(doomed);
    // Checked while the rows are still linked; a focused row that is not selected keeps the focus.
    if (FFocused && FFocused->Selected())
        FFocused = nullptr;
    const bool quiet = Detach();
    // Past a few dozen runs the views are told to start afresh, which costs the same whatever
    // the count.
    if (runs.size() <= 32) {
        // Last run first, so that the places of the runs still to go stay right: with runs 2-3 and
        // 7-7, cutting 2-3 first would move row 7 to 5.
        for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
            if (!quiet)
                beginRemoveRows({}, run->first, run->second);
            TRowTree::Cut(FRoot, static_cast<std::uint32_t>(run->first),
                          static_cast<std::uint32_t>(run->second - run->first + 1));
            Restructured();
            if (!quiet)
                endRemoveRows();
        }
    } else {
        if (!quiet)
            beginResetModel();
        if (few) {
            for (TListItem* row : doomed)
                FRoot = TRowTree::Remove(Root(), row);
        } else {
            FRoot = TRowTree::Build(kept);
        }
        Restructured();
        if (!quiet)
            endResetModel();
    }
    DeleteAll(std::move(doomed));
    SelectionChanged();
    Changed();
}

void TListItems::SetFocused(TListItem* item) {
    if (item == FFocused)
        return;
    TListItem* old = FFocused;
    // Set before either row is reported, so that a view which reads FocusedRole in answer finds
    // the new state for both.
    FFocused = item;
    if (old)
        StateChanged(old);
    if (item)
        StateChanged(item);
    SelectionChanged();
    ItemChanged();
}

TListItem* TListItems::FirstSelected() const {
    return TRowTree::NthSelected(Root(), 0);
}

TListItem* TListItems::NthSelected(int k) const {
    return k < 0 ? nullptr : TRowTree::NthSelected(Root(), static_cast<std::uint32_t>(k));
}

int TListItems::SelectedBefore(int index) const {
    if (index <= 0)
        return 0;
    return static_cast<int>(TRowTree::SelectedBefore(Root(), static_cast<std::uint32_t>(index)));
}

void TListItems::SelectAll() {
    SelectRange(0, Count() - 1, false);
}

void TListItems::ClearSelection() {
    if (SelCount() == 0)
        return;
    // An empty range: every row is outside it.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> flipped;
    TRowTree::SelectEach(Root(), 1, 0, false, flipped);
    StatesChanged(flipped);
    SelectionChanged();
    ItemChanged();
}

void TListItems::SelectRange(int first, int last, bool keepOthers) {
    if (!Root())
        return;
    // The ends are put in order and cut to the list: in ten rows, 12 and 7 become 7 .. 9.
    if (first > last)
        std::swap(first, last);
    first = std::max(first, 0);
    last = std::min(last, Count() - 1);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> flipped;
    if (first <= last)
        TRowTree::SelectEach(Root(), static_cast<std::uint32_t>(first),
                             static_cast<std::uint32_t>(last), keepOthers, flipped);
    StatesChanged(flipped);
    SelectionChanged();
    ItemChanged();
}

void TListItems::SetColumns(std::vector<QString> titles) {
    beginResetModel();
    FColumns = std::move(titles);
    endResetModel();
}

void TListItems::SetColumnAlignments(std::vector<Qt::Alignment> alignments) {
    FAlignments = std::move(alignments);
    if (!FDetached && Root())
        Q_EMIT dataChanged(index(0, 0), index(Count() - 1, columnCount() - 1),
                           {Qt::TextAlignmentRole});
}

int TListItems::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || FDetached ? 0 : Count();
}

int TListItems::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max<int>(1, static_cast<int>(FColumns.size()));
}

const std::string& TListItems::ShownText(const TListItem& item, int column) const {
    if (FColumnText)
        return FColumnText(item, column);
    return column == 0 ? item.FCaption : item.SubItem(static_cast<std::size_t>(column - 1));
}

QVariant TListItems::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || FDetached || index.row() >= Count())
        return {};
    const TListItem* item = Item(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        // Painting takes the text a column function chose, cut to length by Shown; editing takes
        // the row's own caption or sub-item whole. An editor given the cut text would commit the
        // cut as the new caption.
        const std::string& text = role == Qt::DisplayRole ? ShownText(*item, index.column())
                                  : index.column() == 0
                                      ? item->FCaption
                                      : item->SubItem(static_cast<std::size_t>(index.column() - 1));
        if (role == Qt::DisplayRole)
            return Shown(text);
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    case Qt::TextAlignmentRole: {
        const auto column = static_cast<std::size_t>(index.column());
        if (column < FAlignments.size())
            return QVariant((FAlignments[column] | Qt::AlignVCenter).toInt());
        return {};
    }
    case Qt::DecorationRole:
        if (index.column() == 0 && FIconProvider && item->ImageIndex() >= 0)
            return FIconProvider(item->ImageIndex());
        return {};
    case SelectedRole:
        return item->Selected();
    case FocusedRole:
        return item == FFocused;
    default:
        return {};
    }
}

QVariant TListItems::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < static_cast<int>(FColumns.size()))
        return FColumns[static_cast<std::size_t>(section)];
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole && section >= 0 &&
        section < static_cast<int>(FAlignments.size()))
        return QVariant(
            (FAlignments[static_cast<std::size_t>(section)] | Qt::AlignVCenter).toInt());
    // A section without a title falls through to Qt's default, its number counted from 1.
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TListItems::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (FEditable && index.isValid() && index.column() == 0)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool TListItems::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!FEditable || role != Qt::EditRole || !index.isValid() || index.column() != 0 ||
        FDetached || index.row() >= Count())
        return false;
    TListItem* row = Item(index.row());
    const QString text = value.toString();
    // The editor shows the caption as UTF-8; committed unchanged, a caption that is not valid
    // UTF-8 keeps its bytes instead of taking the replacement characters it was shown with.
    if (text == QString::fromStdString(row->Caption()))
        return true;
    // SetCaption reports the change to the views, so no dataChanged is emitted here.
    row->SetCaption(OneLineText(text.toStdString()));
    return true;
}

void TListItems::Flush() const {
    if (FTail.empty())
        return;
    // The waiting rows were all added at the end, so their tree goes after the present one as a
    // whole. The method is const because readers such as Item and Index trigger it.
    FRoot = TRowTree::Join(FRoot, TRowTree::Build(FTail));
    // Given back, not kept: a million rows' line would be eight bytes each for nothing.
    std::vector<TListItem*>().swap(FTail);
    FCursor = nullptr;
}

void TListItems::BeginUpdate() {
    ++FUpdateCount;
}

void TListItems::EndUpdate() {
    if (FUpdateCount == 0 || --FUpdateCount > 0)
        return;
    // The rows must be in their order before a view reads them in reply to the signals below.
    Flush();
    // A reset makes the views read everything again, so pending row and state changes are covered.
    // Otherwise a pending data change covers the pending states, as it names no roles and Qt takes
    // that to mean all.
    if (FDetached) {
        beginResetModel();
        FDetached = false;
        endResetModel();
        FPendingData = false;
        FPendingStates = false;
    } else if (FPendingData) {
        FPendingData = false;
        FPendingStates = false;
        AllRowsChanged();
    } else if (FPendingStates) {
        FPendingStates = false;
        AllStatesChanged();
    }
    // Each flag is cleared before its signal, so a change made by a handler, perhaps in a bulk
    // update of its own, is recorded anew rather than wiped afterwards.
    if (FPendingSelection) {
        FPendingSelection = false;
        Q_EMIT OnSelectionChanged();
    }
    if (FPendingItemChange) {
        FPendingItemChange = false;
        Q_EMIT OnItemChanged();
    }
    if (FPendingChange) {
        FPendingChange = false;
        Q_EMIT OnChange();
    }
}

bool TListItems::Detach() {
    if (FUpdateCount == 0)
        return false;
    if (!FDetached) {
        // The flag flips between the begin and end calls, where rowCount drops to 0. Later calls
        // in the same update find it set and only return true.
        beginResetModel();
        FDetached = true;
        endResetModel();
    }
    return true;
}

void TListItems::Changed() {
    if (FUpdateCount > 0)
        FPendingChange = true;
    else
        Q_EMIT OnChange();
}

void TListItems::ItemChanged() {
    if (FUpdateCount > 0)
        FPendingItemChange = true;
    else
        Q_EMIT OnItemChanged();
}

void TListItems::SelectionChanged() {
    if (FUpdateCount > 0)
        FPendingSelection = true;
    else
        Q_EMIT OnSelectionChanged();
}

void TListItems::Reorder(const std::vector<int>& order) {
    const std::size_t count = TRowTree::Size(Root());
    if (order.size() != count)
        throw std::invalid_argument("Reorder: the order must name every row once");
    // The inverse of order, which also catches repeats: for {2, 0, 1}, row 0 goes to place 1, row
    // 1 to 2 and row 2 to 0, so newRow is {1, 2, 0}. All checks end before anything moves.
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
    std::vector<TListItem*> moved;
    moved.reserve(count);
    for (const int from : order)
        moved.push_back(rows[static_cast<std::size_t>(from)]);
    FRoot = TRowTree::Build(moved);
    Restructured();
    if (!quiet) {
        // Indexes that views hold, such as the current one, still carry the old row, and newRow
        // turns each into its new place. With the order {2, 0, 1}, an index on row 2 moves to row
        // 0. Without this they would point at whatever row moved in.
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
    // beginMoveRows refuses to move a row to its own place, so endMoveRows must not be reached in
    // that case.
    if (from == to)
        return;
    const bool quiet = Detach();
    // The model counts the destination before the move: past the row itself when moving down.
    if (!quiet)
        beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
    // The row leaves the order and comes back at its new place; its selection goes with it.
    TListItem* row = Item(from);
    // After the removal, to counts places in the shortened order, which gives the right final
    // place in both directions: with A B C D, moving A to 2 leaves B C D and inserts before D,
    // giving B C A D.
    FRoot = TRowTree::Remove(Root(), row);
    FRoot = TRowTree::Insert(Root(), row, static_cast<std::uint32_t>(to));
    Restructured();
    if (!quiet)
        endMoveRows();
    Changed();
}

namespace {
// What a change of selection or focus alters in the views: nothing a row's size depends on.
const QList<int> StateRoles{TListItems::SelectedRole, TListItems::FocusedRole};
} // namespace

void TListItems::RowChanged(const TListItem* item) {
    // One flag stands for all the rows changed in a bulk update, so no row's place has to be found
    // until the end.
    if (FUpdateCount > 0) {
        FPendingData = true;
        return;
    }
    const int row = item->Index();
    Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void TListItems::StateChanged(const TListItem* item) {
    if (FUpdateCount > 0) {
        FPendingStates = true;
        return;
    }
    const int row = item->Index();
    Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1), StateRoles);
}

// Runs of adjacent rows are told as one range each; past a handful the views hear of one
// range over them all, which costs them the same as a few.
void TListItems::StatesChanged(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& ranges) {
    if (ranges.empty())
        return;
    if (FUpdateCount > 0) {
        FPendingStates = true;
        return;
    }
    // Relies on the ranges coming in rising order. 3-4 and 5-7 join into 3-7, because 4 is 5 - 1.
    // The seventeenth separate run ends the work, and one range from the first place to the last
    // is sent, which also covers unchanged rows in between.
    std::vector<std::pair<int, int>> runs;
    for (const auto& [from, to] : ranges) {
        if (!runs.empty() && runs.back().second == static_cast<int>(from) - 1)
            runs.back().second = static_cast<int>(to);
        else
            runs.emplace_back(static_cast<int>(from), static_cast<int>(to));
        if (runs.size() > 16) {
            Q_EMIT dataChanged(index(static_cast<int>(ranges.front().first), 0),
                               index(static_cast<int>(ranges.back().second), columnCount() - 1),
                               StateRoles);
            return;
        }
    }
    for (const auto& [first, last] : runs)
        Q_EMIT dataChanged(index(first, 0), index(last, columnCount() - 1), StateRoles);
}

void TListItems::AllRowsChanged() {
    if (FUpdateCount > 0) {
        FPendingData = true;
        return;
    }
    if (Root())
        Q_EMIT dataChanged(index(0, 0), index(Count() - 1, columnCount() - 1));
}

// EndUpdate calls this after its count is back to zero, so there is no pending flag to set here.
void TListItems::AllStatesChanged() {
    if (Root())
        Q_EMIT dataChanged(index(0, 0), index(Count() - 1, columnCount() - 1), StateRoles);
}
