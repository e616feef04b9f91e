// SPDX-License-Identifier: GPL-3.0-or-later
// The list style's columns by arithmetic. Row r of N, with C rows to a column and cells of w by
// h pixels, lies at (r / C * w, r % C * h); C is how many rows fit the layout's height, and the
// horizontal scroll bar counts columns. Each rule below is QListView's for a wrapping list of
// rows of one size, so the view looks and behaves as it did; only the per-row positions QListView
// keeps (rebuilt after every insertion and removal, a million rows each time) are gone.
#include "platform/widgets/TCustomListViewColumns.h"

#include <QHoverEvent>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStylePainter>

#include <algorithm>
#include <climits>

// Gate for all the arithmetic below: the overrides that place, find, scroll or paint rows ask this
// first and hand over to QListView when it fails. Each condition guards an assumption: a grid,
// spacing or alignment would move cells off the r / C pattern, right-to-left would mirror x, and
// per-pixel scrolling would break the reading of the horizontal bar's value as a column number.
bool TListColumnsView::Columns() const {
    return viewMode() == ListMode && flow() == TopToBottom && isWrapping() && uniformItemSizes() &&
           !gridSize().isValid() && spacing() == 0 && itemAlignment() == Qt::Alignment() &&
           !isRightToLeft() && horizontalScrollMode() == ScrollPerItem &&
           verticalScrollMode() == ScrollPerItem;
}

// Rounds up, so that a partly filled last column counts: 10 rows at 4 to a column give (10 + 3) /
// 4 = 3.
int TListColumnsView::ColumnCount() const {
    const int rows = LaidRows();
    return rows == 0 ? 0 : (rows + FPerColumn - 1) / FPerColumn;
}

// The result is in contents coordinates; visualRect subtracts the scroll offsets. The divisions
// must truncate before the multiplication: at 4 rows to a column and cells of 100 by 20, row 9
// lies at (9 / 4 * 100, 9 % 4 * 20) = (200, 20).
QRect TListColumnsView::CellOf(int row) const {
    return {row / FPerColumn * FCell.width(), row % FPerColumn * FCell.height(), FCell.width(),
            FCell.height()};
}

// Takes an area in contents coordinates and visits the rows under it in ascending order, jumping
// straight to the first candidate in each column, so the cost follows the area and not the row
// count. With 10 rows, 4 to a column and cells of 100 by 20, the area x 150 to 250, y 25 to 45
// starts at column 1 and visits rows 5, 6 and 9.
void TListColumnsView::ForEachRowIn(const QRect& area,
                                    const std::function<void(int)>& visit) const {
    const int rows = LaidRows();
    const int columns = ColumnCount();
    if (rows == 0 || FCell.width() <= 0)
        return;
    const QRect box = area.normalized();
    // The upper bound is columns, not columns - 1, so an area wholly to the right of the contents
    // fails the loop test at once and visits nothing.
    int column = std::clamp(box.left() < 0 ? 0 : box.left() / FCell.width(), 0, columns);
    for (; column < columns && column * FCell.width() <= box.right(); ++column) {
        const int first = column * FPerColumn;
        const int last = std::min(rows, first + FPerColumn) - 1;
        // Skips a short last column that ends above the area. The comparison is strict, so an area
        // starting exactly on the column's bottom edge still visits its last row, though it merely
        // touches it; a caller that needs an exact hit must check again, as indexAt does.
        if ((last - first + 1) * FCell.height() < box.top())
            continue;
        int row = first;
        if (FCell.height() > 0 && box.top() > 0)
            row += std::min(box.top() / FCell.height(), last - first);
        for (; row <= last && (row - first) * FCell.height() <= box.bottom(); ++row)
            visit(row);
    }
}

// Measures one row and derives the whole layout from it. FCell, FPerColumn and FRows stay as set
// here until the next layout, and the other methods compute from them.
void TListColumnsView::doItemsLayout() {
    if (!Columns()) {
        FLaid = false;
        QListView::doItemsLayout();
        return;
    }
    // A scroll bar that appears during the layout resizes the viewport, and QListView answers a
    // resize in the idle state by scheduling another layout. The expanding state holds that off;
    // the former state comes back at the end.
    const State before = state();
    setState(ExpandingState);
    FLaid = false;
    const QModelIndex root = rootIndex();
    // A model without columns has no cell to show, so it counts as having no rows, and FLaid then
    // stays false.
    FRows = model()->columnCount(root) <= 0 ? 0 : model()->rowCount(root);
    if (FRows > 0) {
        // The bounds leave room for the scroll bars, so that showing one does not lay out again.
        QRect bounds(QPoint(), maximumViewportSize());
        int frame = 0;
        // Such a style sets the scroll bars outside the frame, so a bar takes the frame's two
        // edges from the layout as well as its own extent.
        if (style()->styleHint(QStyle::SH_ScrollView_FrameOnlyAroundContents)) {
            QStyleOption option;
            option.initFrom(this);
            frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this) * 2;
        }
        // Width is given up just for a vertical bar that is already visible and does not overlap
        // the contents. The horizontal bar below is allowed for even while hidden, because its
        // appearance would change the height and with it the number of rows to a column.
        const int right =
            verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded &&
                    verticalScrollBar()->isVisible() &&
                    !style()->pixelMetric(QStyle::PM_ScrollView_ScrollBarOverlap, nullptr,
                                          verticalScrollBar())
                ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar()) +
                      frame
                : 0;
        const int below =
            horizontalScrollBarPolicy() == Qt::ScrollBarAsNeeded
                ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, horizontalScrollBar()) +
                      frame
                : 0;
        bounds.adjust(0, 0, -right, -below);
        // All rows share the size of the last, which QListView takes as the likely largest.
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        option.rect = bounds;
        const QModelIndex sample = model()->index(FRows - 1, modelColumn(), root);
        const QAbstractItemDelegate* delegate = itemDelegateForIndex(sample);
        FCell = delegate ? delegate->sizeHint(option, sample) : QSize();
        // A row starts a new column where it would reach the layout's bottom edge.
        FPerColumn =
            FCell.height() > 0 ? std::max(1, (bounds.height() - 1) / FCell.height()) : INT_MAX;
        // Set once FRows, FCell and FPerColumn are all renewed. For example, a layout 100 pixels
        // high with 20-pixel rows has FPerColumn = 99 / 20 = 4, as a fifth row would end right at
        // the edge.
        FLaid = true;
        const int columns = ColumnCount();
        // With several columns the height is kept within the bounds, so there is nothing to scroll
        // downwards. A single column reports its true height, which can exceed the bounds when
        // even one row is taller than they are.
        resizeContents(columns * FCell.width(),
                       columns == 1 ? FRows * FCell.height() : bounds.bottom());
    }
    // Deliberately skips QListView's version, which would build the per-row positions. The base
    // call runs updateGeometries, which reads the contents size, so it has to come after
    // resizeContents.
    QAbstractItemView::doItemsLayout();
    setState(before);
}

QRect TListColumnsView::visualRect(const QModelIndex& index) const {
    if (!Columns())
        return QListView::visualRect(index);
    if (!index.isValid() || index.model() != model() || index.parent() != rootIndex() ||
        index.column() != modelColumn())
        return {};
    // A pending layout must run before FCell and FPerColumn are used, or the answer would describe
    // the rows as they were. The call is not const, hence the cast.
    const_cast<TListColumnsView*>(this)->executeDelayedItemsLayout();
    if (index.row() >= LaidRows())
        return {};
    const QRect cell = CellOf(index.row());
    if (!cell.isValid())
        return cell;
    return cell.translated(-horizontalOffset(), -verticalOffset());
}

// Asks ForEachRowIn for a one-pixel area, after moving the point from viewport to contents
// coordinates.
QModelIndex TListColumnsView::indexAt(const QPoint& point) const {
    if (!Columns())
        return QListView::indexAt(point);
    const_cast<TListColumnsView*>(this)->executeDelayedItemsLayout();
    int found = -1;
    ForEachRowIn(QRect(point.x() + horizontalOffset(), point.y() + verticalOffset(), 1, 1),
                 [&found](int row) { found = row; });
    if (found < 0)
        return {};
    const QModelIndex index = model()->index(found, modelColumn(), rootIndex());
    // The second check drops a row that the point merely touches. In a column of two 20-pixel
    // rows, y = 40 is reported as the second row, whose cell ends at 39.
    return visualRect(index).contains(point) ? index : QModelIndex();
}

// Turns the bar's column number into pixels: value 2 with cells 100 wide is 200. Painting, hit
// testing and visualRect all depend on this agreeing with scrollContentsBy.
int TListColumnsView::horizontalOffset() const {
    if (!Columns())
        return QListView::horizontalOffset();
    if (LaidRows() == 0)
        return horizontalScrollBar()->value();
    return std::clamp(horizontalScrollBar()->value(), 0, ColumnCount()) * FCell.width();
}

void TListColumnsView::scrollContentsBy(int dx, int dy) {
    if (!Columns()) {
        QListView::scrollContentsBy(dx, dy);
        return;
    }
    if (LaidRows() == 0)
        return;
    // The scroll bar moves by columns; the viewport moves by their pixels.
    if (dx != 0) {
        // The bar already holds its new value, and dx is the old value less the new one. Going
        // from 1 to 3 gives dx = -2, now = 3 and before = 1, so the contents move by -200 pixels
        // at a width of 100. The clamps match those in horizontalOffset, so the pixels moved equal
        // the change in offset.
        const int columns = ColumnCount();
        const int now = std::clamp(horizontalScrollBar()->value(), 0, columns);
        const int before = std::clamp(now + dx, 0, columns);
        dx = (before - now) * FCell.width();
    }
    // Goes past QListView, which would convert the already converted distance from items to pixels
    // once more.
    QAbstractItemView::scrollContentsBy(dx, dy);
}

void TListColumnsView::updateGeometries() {
    if (!Columns()) {
        QListView::updateGeometries();
        return;
    }
    QScrollBar* across = horizontalScrollBar();
    QScrollBar* down = verticalScrollBar();
    if (geometry().isEmpty() || model()->rowCount(rootIndex()) <= 0 ||
        model()->columnCount(rootIndex()) <= 0) {
        across->setRange(0, 0);
        down->setRange(0, 0);
    } else {
        const QSize contents = contentsSize();
        const int columns = ColumnCount();
        if (columns > 0) {
            // When everything fits, the page exceeds the column count, the maximum comes out as
            // -1, and setRange raises it to 0, so the bar has no travel. Otherwise the page is the
            // number of whole columns shown: 3 columns of 100 in 250 pixels give page 2 and range
            // 0 to 1.
            const int width = viewport()->width();
            const int page = contents.width() <= width ? columns + 1
                             : FCell.width() > 0       ? width / FCell.width()
                                                       : 0;
            across->setSingleStep(1);
            across->setPageStep(page);
            across->setRange(0, columns - page);
        } else {
            across->setRange(0, 0);
        }
        down->setPageStep(viewport()->height());
        const bool bothAsNeeded = verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded &&
                                  horizontalScrollBarPolicy() == Qt::ScrollBarAsNeeded;
        // Works out which bars are needed from the space available with neither shown, since the
        // viewport's present size may still be reduced by a bar about to go. With 200 pixels of
        // room, contents 190 high and a leftover 16-pixel horizontal bar, the viewport is 184
        // high; the plain difference of 6 would bring up a vertical bar that is not needed.
        const QSize room = contentsRect().marginsRemoved(viewportMargins()).size();
        const bool acrossShows = contents.width() > room.width();
        const bool downShows = acrossShows ? contents.height() > room.height() - across->height()
                                           : contents.height() > room.height();
        if (bothAsNeeded && !downShows)
            down->setRange(0, 0);
        else
            down->setRange(0, contents.height() - viewport()->height());
    }
    // The base version still has to run to put open editors back over their rows. QListView's is
    // skipped because it would set the ranges again from its own layout.
    QAbstractItemView::updateGeometries();
}

// Brings a row into view on each axis separately: vertically in pixels, horizontally in whole
// columns.
void TListColumnsView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!Columns()) {
        QListView::scrollTo(index, hint);
        return;
    }
    if (index.parent() != rootIndex() || index.column() != modelColumn())
        return;
    const QRect rect = visualRect(index);
    if (!rect.isValid())
        return;
    const QRect area = viewport()->rect();
    if (hint == EnsureVisible && area.contains(rect)) {
        viewport()->update(rect);
        return;
    }
    const int row = index.row();
    // Down the column the view scrolls by pixels, as far as its (usually empty) range allows.
    const bool above = hint == EnsureVisible && rect.top() < area.top();
    const bool below = hint == EnsureVisible && rect.bottom() > area.bottom();
    if (hint != EnsureVisible || above || below)
        verticalScrollBar()->setValue(CellOf(row).top());
    // Across, by columns: the row's column goes to the left edge, the right edge or the middle.
    const int now = horizontalScrollBar()->value();
    // The hints are reused sideways, PositionAtTop meaning the left edge and PositionAtBottom the
    // right. A row sticking out at a side overrides the caller's hint, so centring applies just to
    // a row already within the width. A column wider than the viewport that starts at its left
    // edge is left in place.
    ScrollHint across = hint;
    if (rect.left() < area.left())
        across = PositionAtTop;
    else if (rect.right() > area.right() && rect.left() > area.left())
        across = PositionAtBottom;
    if (across == EnsureVisible)
        return;
    const int column = row / FPerColumn;
    // Counts how many columns fit when the row's column is the rightmost, going back no further
    // than the current scroll position. For column 5, now = 2, cells of 100 and an area 350 wide,
    // leftmost stops at 3, so shown is 3 and PositionAtBottom scrolls to 5 - 3 + 1 = 3.
    int leftmost = column;
    while (leftmost > now && (column - leftmost + 1) * FCell.width() + rect.width() <= area.width())
        --leftmost;
    const int shown = column - leftmost + 1;
    int value = now;
    if (across == PositionAtTop)
        value = column;
    else if (across == PositionAtBottom)
        value = column - shown + 1;
    else if (across == PositionAtCenter)
        value = column - shown / 2;
    horizontalScrollBar()->setValue(value);
}

// Computes moves to the side and by page from the row number; the other moves, and any move
// without a current row, go to QListView.
QModelIndex TListColumnsView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = currentIndex();
    const bool sideways =
        action == MoveLeft || action == MoveRight || action == MovePageUp || action == MovePageDown;
    if (!Columns() || !sideways || !current.isValid())
        return QListView::moveCursor(action, modifiers);
    executeDelayedItemsLayout();
    const int rows = LaidRows();
    if (rows == 0)
        return current;
    const int row = current.row();
    int to = row;
    switch (action) {
    // From the first column this goes negative, and the range check after the switch then keeps
    // the current row.
    case MoveLeft:
        to = row - FPerColumn;
        break;
    case MoveRight:
        // Into a shorter last column: its last row, the nearest to this one.
        to = row / FPerColumn + 1 < ColumnCount() ? std::min(row + FPerColumn, rows - 1) : row;
        break;
    default: {
        // A page within the column: as many rows as the viewport shows, less one.
        const int page = std::max(1, viewport()->height() / std::max(1, FCell.height()) - 1);
        // Limits the page move to the current column. With 4 rows to a column and a page of 3,
        // page down from row 6 aims at 9 and stops at 7.
        const int top = row / FPerColumn * FPerColumn;
        const int bottom = std::min(rows, top + FPerColumn) - 1;
        to = std::clamp(action == MovePageUp ? row - page : row + page, top, bottom);
        break;
    }
    }
    if (to < 0 || to >= rows)
        return current;
    return model()->index(to, modelColumn(), rootIndex());
}

bool TListColumnsView::viewportEvent(QEvent* event) {
    // The row under the pointer is drawn hovered, as the base view tracks it for its own paint.
    switch (event->type()) {
    case QEvent::HoverMove:
    case QEvent::HoverEnter:
        // paintEvent compares each row with FHover. Over empty space indexAt returns an invalid
        // index, which matches no row.
        FHover = indexAt(static_cast<QHoverEvent*>(event)->position().toPoint());
        break;
    case QEvent::HoverLeave:
        FHover = QPersistentModelIndex();
        break;
    default:
        break;
    }
    return QListView::viewportEvent(event);
}

// Paints just the rows that meet the exposed rectangle. One option object serves them all, so
// whatever a row changes in it has to be set afresh for the next.
void TListColumnsView::paintEvent(QPaintEvent* event) {
    if (!Columns()) {
        QListView::paintEvent(event);
        return;
    }
    if (!itemDelegate())
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    QStylePainter painter(viewport());
    const QModelIndex current = currentIndex();
    const QAbstractItemModel* rows = model();
    const QItemSelectionModel* selections = selectionModel();
    const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    const QStyle::State state = option.state;
    const bool editing = this->state() == EditingState;
    const bool enabled = (state & QStyle::State_Enabled) != 0;
    const int widest = std::max(viewport()->width(), contentsSize().width());
    ForEachRowIn(event->rect().translated(horizontalOffset(), verticalOffset()), [&](int row) {
        const QModelIndex index = rows->index(row, modelColumn(), rootIndex());
        option.rect = visualRect(index);
        option.rect.setWidth(std::min(widest, option.rect.width()));
        // Starts again from the view's own state; otherwise the selected, focus and disabled flags
        // of one row would carry over to the next.
        option.state = state;
        if (selections && selections->isSelected(index))
            option.state |= QStyle::State_Selected;
        if (enabled) {
            const bool on = (rows->flags(index) & Qt::ItemIsEnabled) != 0;
            if (!on)
                option.state &= ~QStyle::State_Enabled;
            // Set in both cases, because a disabled row painted before would otherwise leave its
            // greyed palette to an enabled one.
            option.palette.setCurrentColorGroup(on ? QPalette::Normal : QPalette::Disabled);
        }
        if (focus && current == index) {
            option.state |= QStyle::State_HasFocus;
            if (editing)
                option.state |= QStyle::State_Editing;
        }
        option.state.setFlag(QStyle::State_MouseOver, index == FHover);
        itemDelegateForIndex(index)->paint(&painter, option, index);
    });
}

// Selects by row order between the two corners, not by the cells the rectangle covers: corners on
// rows 2 and 9 select 2 to 9, whichever corner comes first. If one corner is off the rows, just
// the row at the other is selected.
void TListColumnsView::setSelection(const QRect& rect,
                                    QItemSelectionModel::SelectionFlags command) {
    if (!Columns()) {
        QListView::setSelection(rect, command);
        return;
    }
    if (!selectionModel())
        return;
    QItemSelection selection;
    const QModelIndex first = indexAt(rect.topLeft());
    const QModelIndex last = indexAt(rect.bottomRight());
    if (first.isValid() && last.isValid())
        selection.select(first.row() <= last.row() ? first : last,
                         first.row() <= last.row() ? last : first);
    else if (first.isValid() || last.isValid())
        selection.select(first.isValid() ? first : last, first.isValid() ? first : last);
    // Runs even with an empty selection, so that a command that includes clearing still clears
    // when both corners miss.
    selectionModel()->select(selection, command);
}

QRegion TListColumnsView::visualRegionForSelection(const QItemSelection& selection) const {
    if (!Columns())
        return QListView::visualRegionForSelection(selection);
    // Only the rows in the viewport can show; those of a range are found without visiting it.
    QRegion region;
    // These starting values make an empty range: if no row is visible, from exceeds to and the
    // loop below does nothing. With rows 40 to 79 shown, a selection of a million rows costs 40
    // steps.
    int firstShown = INT_MAX;
    int lastShown = -1;
    ForEachRowIn(viewport()->rect().translated(horizontalOffset(), verticalOffset()), [&](int row) {
        firstShown = std::min(firstShown, row);
        lastShown = std::max(lastShown, row);
    });
    for (const QItemSelectionRange& range : selection) {
        if (!range.isValid() || range.parent() != rootIndex())
            continue;
        const int from = std::max(range.top(), firstShown);
        const int to = std::min(range.bottom(), lastShown);
        for (int row = from; row <= to; ++row)
            region += visualRect(model()->index(row, modelColumn(), rootIndex()));
    }
    return region;
}

// The old measurements do not apply to the new contents, so they are dropped before the base class
// reacts; the next doItemsLayout makes them valid again.
void TListColumnsView::reset() {
    FLaid = false;
    QListView::reset();
}

// Rows after the insertion point shift to other cells, so the layout is invalid until QListView's
// scheduled one has run.
void TListColumnsView::rowsInserted(const QModelIndex& parent, int start, int end) {
    FLaid = false;
    QListView::rowsInserted(parent, start, end);
}

void TListColumnsView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) {
    // The base call comes first here: the rows are still in the model, and it may move the current
    // index off them, which can need their positions. The layout is dropped once that is done.
    QListView::rowsAboutToBeRemoved(parent, start, end);
    FLaid = false;
}
