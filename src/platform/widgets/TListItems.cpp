#include "platform/widgets/TListItems.h"

#include "platform/OneLineText.h"

#include <algorithm>

namespace {
const std::string NoText;
}

void TListItem::SetCaption(std::string caption) {
    FCaption = std::move(caption);
    FOwner->RowChanged(this);
    Q_EMIT FOwner->OnChange();
    Q_EMIT FOwner->OnItemChanged();
}

const std::string& TListItem::SubItem(std::size_t index) const {
    return index < FSubItems.size() ? FSubItems[index] : NoText;
}

void TListItem::SetSubItems(std::vector<std::string> subItems) {
    FSubItems = std::move(subItems);
    FOwner->RowChanged(this);
    Q_EMIT FOwner->OnChange();
    Q_EMIT FOwner->OnItemChanged();
}

void TListItem::SetImageIndex(int imageIndex) {
    FImageIndex = imageIndex;
    FOwner->RowChanged(this);
    Q_EMIT FOwner->OnItemChanged();
}

void TListItem::SetSelected(bool selected) {
    if (selected == FSelected)
        return;
    FSelected = selected;
    FOwner->FSelCount += selected ? 1 : -1;
    FOwner->RowChanged(this);
    Q_EMIT FOwner->OnSelectionChanged();
    Q_EMIT FOwner->OnItemChanged();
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
    beginInsertRows({}, index, index);
    auto item = std::unique_ptr<TListItem>(new TListItem(this));
    TListItem* row = item.get();
    row->FSerial = ++FLastSerial;
    FItems.insert(FItems.begin() + index, std::move(item));
    Renumber(static_cast<std::size_t>(index));
    endInsertRows();
    Q_EMIT OnChange();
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
    beginRemoveRows({}, index, index);
    FItems.erase(FItems.begin() + index);
    Renumber(static_cast<std::size_t>(index));
    endRemoveRows();
    if (hadState)
        Q_EMIT OnSelectionChanged();
    Q_EMIT OnChange();
}

void TListItems::Clear() {
    if (FItems.empty())
        return;
    for (const auto& item : FItems)
        Q_EMIT OnDeletion(item.get());
    beginResetModel();
    FItems.clear();
    FFocused = nullptr;
    FSelCount = 0;
    endResetModel();
    Q_EMIT OnSelectionChanged();
    Q_EMIT OnChange();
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
    const bool reset = runs.size() > 32;
    if (reset) {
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
    Q_EMIT OnSelectionChanged();
    Q_EMIT OnChange();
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
    Q_EMIT OnSelectionChanged();
    Q_EMIT OnItemChanged();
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
    if (!FItems.empty())
        Q_EMIT dataChanged(index(0, 0), index(Count() - 1, columnCount() - 1));
    Q_EMIT OnSelectionChanged();
    Q_EMIT OnItemChanged();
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
    Q_EMIT dataChanged(index(0, 0), index(Count() - 1, columnCount() - 1));
    Q_EMIT OnSelectionChanged();
    Q_EMIT OnItemChanged();
}

void TListItems::SetColumns(std::vector<QString> titles) {
    beginResetModel();
    FColumns = std::move(titles);
    endResetModel();
}

int TListItems::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Count();
}

int TListItems::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max<int>(1, static_cast<int>(FColumns.size()));
}

QVariant TListItems::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= Count())
        return {};
    const TListItem* item = Item(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const std::string& text = index.column() == 0
                                      ? item->FCaption
                                      : item->SubItem(static_cast<std::size_t>(index.column() - 1));
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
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
        index.row() >= Count())
        return false;
    Item(index.row())->SetCaption(OneLineText(value.toString().toStdString()));
    return true;
}

void TListItems::RowChanged(const TListItem* item) {
    Q_EMIT dataChanged(index(item->FIndex, 0), index(item->FIndex, columnCount() - 1));
}

void TListItems::Renumber(std::size_t from) {
    for (std::size_t i = from; i < FItems.size(); ++i)
        FItems[i]->FIndex = static_cast<int>(i);
}
