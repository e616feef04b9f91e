#include "platform/widgets/TListItems.h"

#include "platform/OneLineText.h"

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
    FCaption = std::move(caption);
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
    FImageIndex = imageIndex;
    FOwner->RowChanged(this);
    FOwner->ItemChanged();
}

void TListItem::SetSelected(bool selected) {
    if (selected == FSelected)
        return;
    FSelected = selected;
    FOwner->FSelCount += selected ? 1 : -1;
    FOwner->RowChanged(this);
    FOwner->SelectionChanged();
    FOwner->ItemChanged();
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

TListItems::~TListItems() = default;

TListItem* TListItems::Add() {
    return Insert(Count());
}

TListItem* TListItems::Insert(int index) {
    index = std::clamp(index, 0, Count());
    const bool quiet = Detach();
    if (!quiet)
        beginInsertRows({}, index, index);
    auto item = std::unique_ptr<TListItem>(new TListItem(this));
    TListItem* row = item.get();
    row->FSerial = ++FLastSerial;
    FItems.insert(FItems.begin() + index, std::move(item));
    Renumber(static_cast<std::size_t>(index));
    if (!quiet)
        endInsertRows();
    Changed();
    return row;
}

void TListItems::Delete(int index) {
    if (index < 0 || index >= Count())
        return;
    TListItem* row = Item(index);
    Q_EMIT OnDeletion(row);
    const bool hadState = row->FSelected || row == FFocused;
    if (row->FSelected)
        --FSelCount;
    if (row == FFocused)
        FFocused = nullptr;
    const bool quiet = Detach();
    if (!quiet)
        beginRemoveRows({}, index, index);
    FItems.erase(FItems.begin() + index);
    Renumber(static_cast<std::size_t>(index));
    if (!quiet)
        endRemoveRows();
    if (hadState)
        SelectionChanged();
    Changed();
}

void TListItems::Clear() {
    if (FItems.empty())
        return;
    for (const auto& item : FItems)
        Q_EMIT OnDeletion(item.get());
    const bool quiet = Detach();
    if (!quiet)
        beginResetModel();
    FItems.clear();
    FFocused = nullptr;
    FSelCount = 0;
    if (!quiet)
        endResetModel();
    SelectionChanged();
    Changed();
}

void TListItems::DeleteSelected() {
    if (FSelCount == 0)
        return;
    // Runs of adjacent selected rows, each removed as one range; past a few dozen runs the
    // views are told to start afresh instead, which costs the same whatever the count.
    std::vector<std::pair<int, int>> runs;
    for (int i = 0; i < Count(); ++i) {
        if (!FItems[static_cast<std::size_t>(i)]->FSelected)
            continue;
        Q_EMIT OnDeletion(Item(i));
        if (!runs.empty() && runs.back().second == i - 1)
            runs.back().second = i;
        else
            runs.emplace_back(i, i);
    }
    if (FFocused && FFocused->FSelected)
        FFocused = nullptr;
    const bool quiet = Detach();
    const bool reset = !quiet && runs.size() > 32;
    if (quiet) {
        std::erase_if(FItems,
                      [](const std::unique_ptr<TListItem>& item) { return item->FSelected; });
    } else if (reset) {
        beginResetModel();
        std::erase_if(FItems,
                      [](const std::unique_ptr<TListItem>& item) { return item->FSelected; });
    } else {
        for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
            beginRemoveRows({}, run->first, run->second);
            FItems.erase(FItems.begin() + run->first, FItems.begin() + run->second + 1);
            endRemoveRows();
        }
    }
    FSelCount = 0;
    Renumber(static_cast<std::size_t>(runs.front().first));
    if (reset)
        endResetModel();
    SelectionChanged();
    Changed();
}

void TListItems::SetFocused(TListItem* item) {
    if (item == FFocused)
        return;
    TListItem* old = FFocused;
    FFocused = item;
    if (old)
        RowChanged(old);
    if (item)
        RowChanged(item);
    SelectionChanged();
    ItemChanged();
}

TListItem* TListItems::FirstSelected() const {
    if (FSelCount == 0)
        return nullptr;
    for (const auto& item : FItems)
        if (item->FSelected)
            return item.get();
    return nullptr;
}

void TListItems::SelectAll() {
    SelectRange(0, Count() - 1, false);
}

void TListItems::ClearSelection() {
    if (FSelCount == 0)
        return;
    for (const auto& item : FItems)
        item->FSelected = false;
    FSelCount = 0;
    AllRowsChanged();
    SelectionChanged();
    ItemChanged();
}

void TListItems::SelectRange(int first, int last, bool keepOthers) {
    if (FItems.empty())
        return;
    if (first > last)
        std::swap(first, last);
    first = std::max(first, 0);
    last = std::min(last, Count() - 1);
    int count = 0;
    for (int i = 0; i < Count(); ++i) {
        TListItem* item = Item(i);
        const bool inRange = i >= first && i <= last;
        item->FSelected = inRange || (keepOthers && item->FSelected);
        count += item->FSelected ? 1 : 0;
    }
    FSelCount = count;
    AllRowsChanged();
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
    if (!FDetached && !FItems.empty())
        Q_EMIT dataChanged(index(0, 0), index(Count() - 1, columnCount() - 1),
                           {Qt::TextAlignmentRole});
}

int TListItems::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || FDetached ? 0 : Count();
}

int TListItems::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max<int>(1, static_cast<int>(FColumns.size()));
}

QVariant TListItems::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || FDetached || index.row() >= Count())
        return {};
    const TListItem* item = Item(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const std::string& text =
            FColumnText && role == Qt::DisplayRole ? FColumnText(*item, index.column())
            : index.column() == 0                  ? item->FCaption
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
        if (index.column() == 0 && FIconProvider && item->FImageIndex >= 0)
            return FIconProvider(item->FImageIndex);
        return {};
    case SelectedRole:
        return item->FSelected;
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
    row->SetCaption(OneLineText(text.toStdString()));
    return true;
}

void TListItems::BeginUpdate() {
    ++FUpdateCount;
}

void TListItems::EndUpdate() {
    if (FUpdateCount == 0 || --FUpdateCount > 0)
        return;
    if (FDetached) {
        beginResetModel();
        FDetached = false;
        endResetModel();
        FPendingData = false;
    } else if (FPendingData) {
        FPendingData = false;
        AllRowsChanged();
    }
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
    const std::size_t count = FItems.size();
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
    std::vector<std::unique_ptr<TListItem>> moved;
    moved.reserve(count);
    for (const int from : order)
        moved.push_back(std::move(FItems[static_cast<std::size_t>(from)]));
    FItems = std::move(moved);
    Renumber(0);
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
    const auto first = FItems.begin();
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
    for (int i = std::min(from, to); i <= std::max(from, to); ++i)
        FItems[static_cast<std::size_t>(i)]->FIndex = i;
    if (!quiet)
        endMoveRows();
    Changed();
}

void TListItems::RowChanged(const TListItem* item) {
    if (FUpdateCount > 0) {
        FPendingData = true;
        return;
    }
    Q_EMIT dataChanged(index(item->FIndex, 0), index(item->FIndex, columnCount() - 1));
}

void TListItems::AllRowsChanged() {
    if (FUpdateCount > 0) {
        FPendingData = true;
        return;
    }
    if (!FItems.empty())
        Q_EMIT dataChanged(index(0, 0), index(Count() - 1, columnCount() - 1));
}

void TListItems::Renumber(std::size_t from) {
    for (std::size_t i = from; i < FItems.size(); ++i)
        FItems[i]->FIndex = static_cast<int>(i);
}
