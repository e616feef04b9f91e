// SPDX-License-Identifier: GPL-3.0-or-later
// The rows as the views see them: the item model's answers, and how the views and listeners hear
// of changes, at once or, inside a bulk update, once at its end.
#include "core/rows/TListItems.h"

#include "core/text/OneLineText.h"

#include <algorithm>

namespace {
// A row shows at most this many bytes of a text: however long a caption or path is, painting
// it costs no more than a line's width needs, while the row keeps every byte.
constexpr std::size_t ShownBytes = 4096;

QString Shown(std::string_view text) {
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

// What a change of selection or focus alters in the views: nothing a row's size depends on.
const QList<int> StateRoles{TListItems::SelectedRole, TListItems::FocusedRole};
} // namespace

void TListItems::SetColumns(std::vector<QString> titles) {
    beginResetModel();
    FColumns = std::move(titles);
    endResetModel();
}

void TListItems::SetColumnAlignments(std::vector<Qt::Alignment> alignments) {
    FAlignments = std::move(alignments);
    if (!FDetached && Count() > 0)
        Q_EMIT dataChanged(index(0, 0), index(Count() - 1, columnCount() - 1),
                           {Qt::TextAlignmentRole});
}

QModelIndex TListItems::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column < 0 || row >= TListItems::rowCount(parent) ||
        column >= TListItems::columnCount(parent))
        return {};
    return createIndex(row, column);
}

int TListItems::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || FDetached ? 0 : Count();
}

int TListItems::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max<int>(1, static_cast<int>(FColumns.size()));
}

TRowText TListItems::ShownText(const TListItem& item, int column) const {
    if (FColumnText)
        return FColumnText(item, column);
    return column == 0 ? item.Caption() : item.SubItem(static_cast<std::size_t>(column - 1));
}

QVariant TListItems::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || FDetached || index.row() >= Count())
        return {};
    const TListItem* item = Item(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const TRowText text = role == Qt::DisplayRole ? ShownText(*item, index.column())
                              : index.column() == 0
                                  ? item->Caption()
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
    if (FCaptionEditor)
        FCaptionEditor(*row, OneLineText(text.toStdString()));
    else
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
        FPendingStates = false;
    } else if (FPendingData) {
        FPendingData = false;
        FPendingStates = false;
        AllRowsChanged();
    } else if (FPendingStates) {
        FPendingStates = false;
        AllStatesChanged();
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

void TListItems::RowChanged(const TListItem* item) {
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
    if (Count() > 0)
        Q_EMIT dataChanged(index(0, 0), index(Count() - 1, columnCount() - 1));
}

void TListItems::AllStatesChanged() {
    if (Count() > 0)
        Q_EMIT dataChanged(index(0, 0), index(Count() - 1, columnCount() - 1), StateRoles);
}
