// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QListView>
#include <QPersistentModelIndex>

#include <functional>

// The list style's view: rows of one size flowing top to bottom in columns, as QListView lays
// them out, but placed by arithmetic instead of a position kept for every row, so a change of
// any number of rows costs the same as a change of one. Every answer (where a row is, which row
// is at a point, how far the view scrolls, what a paint draws) is the one QListView gives for
// the same rows; in any other mode (icons, flow left to right, rows of their own sizes) the
// view is QListView itself.
class TListColumnsView : public QListView {
public:
    using QListView::QListView;

    // Where the row of an index is drawn in the viewport; empty for an index not shown.
    QRect visualRect(const QModelIndex& index) const override;
    // The row drawn at a point of the viewport, or an invalid index.
    QModelIndex indexAt(const QPoint& point) const override;
    // Scrolls so the index shows, by whole columns, as QListView scrolls a wrapping list.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    // Lays the rows out: their size, how many go in a column, how many columns.
    void doItemsLayout() override;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void reset() override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;

private:
    // Whether the rows are placed by arithmetic here: the list style QListView would lay out
    // with the same rule (list mode, top to bottom, wrapping, one size, no grid or spacing).
    bool Columns() const;
    // The rows laid out, or 0 while a change waits for its layout (QListView has no positions
    // then either).
    int LaidRows() const { return FLaid ? FRows : 0; }
    // Where a row lies in the contents, as QListView's layout puts it.
    QRect CellOf(int row) const;
    // The rows a rectangle of the contents meets, in row order, as QListView finds them.
    void ForEachRowIn(const QRect& area, const std::function<void(int)>& visit) const;
    int ColumnCount() const;

    bool FLaid = false;
    int FRows = 0;
    int FPerColumn = 1;
    QSize FCell;
    QPersistentModelIndex FHover;
};
