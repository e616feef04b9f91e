// SPDX-License-Identifier: GPL-3.0-or-later
// The list style's columns by arithmetic against QListView laying out the same rows: every
// answer and every pixel must be the same, at any number of rows, any size, any scroll place.
#include "platform/widgets/TCustomListViewColumns.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QStringListModel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

void Prepare(QListView& view, QAbstractItemModel& model, QSize size) {
    view.setModel(&model);
    view.setViewMode(QListView::ListMode);
    view.setFlow(QListView::TopToBottom);
    view.setWrapping(true);
    view.setUniformItemSizes(true);
    view.setResizeMode(QListView::Adjust);
    view.setSelectionMode(QAbstractItemView::ExtendedSelection);
    view.resize(size);
    view.show();
}

// Captions of different lengths, the longest last, as the layout takes the last row's size.
QStringList Captions(int count) {
    QStringList captions;
    for (int i = 0; i < count; ++i)
        captions << QStringLiteral("entry %1%2").arg(i).arg(QString(i % 5, QLatin1Char('w')));
    if (count > 0)
        captions.back() = QStringLiteral("the longest caption of them all");
    return captions;
}

struct TPair {
    TPair(int rows, QSize size) : Model(Captions(rows)) {
        Prepare(Plain, Model, size);
        Prepare(Columns, Model, size);
        Settle();
    }
    void Settle() {
        for (QListView* view : {static_cast<QListView*>(&Plain), static_cast<QListView*>(&Columns)})
            view->doItemsLayout();
        QApplication::processEvents();
    }
    QStringListModel Model;
    QListView Plain;
    TListColumnsView Columns;
};

// Everything one can ask of the two views, compared; the context names the case.
void ExpectSame(TPair& pair, const std::string& context) {
    SCOPED_TRACE(context);
    QListView& plain = pair.Plain;
    QListView& columns = pair.Columns;
    EXPECT_EQ(plain.horizontalScrollBar()->minimum(), columns.horizontalScrollBar()->minimum());
    EXPECT_EQ(plain.horizontalScrollBar()->maximum(), columns.horizontalScrollBar()->maximum());
    EXPECT_EQ(plain.horizontalScrollBar()->pageStep(), columns.horizontalScrollBar()->pageStep());
    EXPECT_EQ(plain.horizontalScrollBar()->value(), columns.horizontalScrollBar()->value());
    EXPECT_EQ(plain.horizontalScrollBar()->isVisible(), columns.horizontalScrollBar()->isVisible());
    EXPECT_EQ(plain.verticalScrollBar()->maximum(), columns.verticalScrollBar()->maximum());
    EXPECT_EQ(plain.verticalScrollBar()->value(), columns.verticalScrollBar()->value());
    EXPECT_EQ(plain.viewport()->size(), columns.viewport()->size());
    const int rows = pair.Model.rowCount();
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = pair.Model.index(row, 0);
        ASSERT_EQ(plain.visualRect(index), columns.visualRect(index)) << "row " << row;
    }
    const QSize area = plain.viewport()->size();
    for (int x = -3; x < area.width() + 3; x += 7)
        for (int y = -3; y < area.height() + 3; y += 5)
            ASSERT_EQ(plain.indexAt({x, y}), columns.indexAt({x, y})) << x << "," << y;
    const QImage plainImage = plain.grab().toImage();
    const QImage columnsImage = columns.grab().toImage();
    EXPECT_TRUE(plainImage == columnsImage) << "the two views draw differently";
}

} // namespace

// Rows, and the view's size: none, one, one column, a few columns, a column a row, many.
TEST(ListColumnsView, PlacesRowsScrollsAndDrawsAsTheListViewDoes) {
    struct TCase {
        int Rows;
        QSize Size;
    };
    const TCase cases[] = {{0, {300, 200}},  {1, {300, 200}},    {7, {300, 200}},
                           {40, {300, 200}}, {40, {140, 60}},    {300, {500, 120}},
                           {25, {600, 45}},  {2000, {320, 240}}, {12, {90, 400}}};
    for (const TCase& c : cases) {
        TPair pair(c.Rows, c.Size);
        const std::string name = std::to_string(c.Rows) + " rows, " +
                                 std::to_string(c.Size.width()) + "x" +
                                 std::to_string(c.Size.height());
        ExpectSame(pair, name);
        // Scrolled by the bar: to its middle and to its end.
        QScrollBar* plainBar = pair.Plain.horizontalScrollBar();
        QScrollBar* columnsBar = pair.Columns.horizontalScrollBar();
        for (const int value : {plainBar->maximum() / 2, plainBar->maximum()}) {
            plainBar->setValue(value);
            columnsBar->setValue(value);
            QApplication::processEvents();
            ExpectSame(pair, name + ", scrolled to " + std::to_string(value));
        }
        // Shown on request, with each hint, from either end of the list.
        const QAbstractItemView::ScrollHint hints[] = {
            QAbstractItemView::EnsureVisible, QAbstractItemView::PositionAtTop,
            QAbstractItemView::PositionAtBottom, QAbstractItemView::PositionAtCenter};
        for (const int row : {0, c.Rows / 3, c.Rows - 1}) {
            if (row < 0)
                continue;
            for (const QAbstractItemView::ScrollHint hint : hints) {
                const QModelIndex index = pair.Model.index(row, 0);
                pair.Plain.scrollTo(index, hint);
                pair.Columns.scrollTo(index, hint);
                QApplication::processEvents();
                ExpectSame(pair, name + ", row " + std::to_string(row) + " shown with hint " +
                                     std::to_string(hint));
            }
        }
    }
}

// Rows that come and go, a view that is resized, the focus drawn on a row, and the selection.
TEST(ListColumnsView, FollowsChangesOfRowsSizeFocusAndSelection) {
    TPair pair(120, {360, 150});
    pair.Model.insertRows(10, 30);
    for (int row = 10; row < 40; ++row)
        pair.Model.setData(pair.Model.index(row, 0), QStringLiteral("new %1").arg(row));
    pair.Settle();
    ExpectSame(pair, "rows inserted");
    pair.Model.removeRows(0, 75);
    pair.Settle();
    ExpectSame(pair, "rows removed");
    for (QListView* view :
         {static_cast<QListView*>(&pair.Plain), static_cast<QListView*>(&pair.Columns)})
        view->resize(250, 230);
    QTest::qWait(150); // the views lay out again a moment after a resize
    pair.Settle();
    ExpectSame(pair, "resized");
    for (QListView* view :
         {static_cast<QListView*>(&pair.Plain), static_cast<QListView*>(&pair.Columns)}) {
        view->setCurrentIndex(pair.Model.index(30, 0));
        view->selectionModel()->select(pair.Model.index(31, 0), QItemSelectionModel::Select);
    }
    QApplication::processEvents();
    ExpectSame(pair, "current row and selection");
    // Only one window has the focus at a time: each is drawn while it has it.
    std::vector<QImage> focused;
    for (QListView* view :
         {static_cast<QListView*>(&pair.Plain), static_cast<QListView*>(&pair.Columns)}) {
        view->activateWindow();
        view->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([view] { return view->hasFocus(); }));
        focused.push_back(view->grab().toImage());
    }
    EXPECT_TRUE(focused[0] == focused[1]) << "the focused row is drawn differently";
    pair.Model.removeRows(0, pair.Model.rowCount());
    pair.Settle();
    ExpectSame(pair, "emptied");
}

// Keys that move sideways go to the row beside in the next or previous column.
TEST(ListColumnsView, SidewaysKeysGoToTheRowBeside) {
    TPair pair(50, {300, 120});
    TListColumnsView& view = pair.Columns;
    int perColumn = 1;
    while (view.visualRect(pair.Model.index(perColumn, 0)).left() ==
           view.visualRect(pair.Model.index(0, 0)).left())
        ++perColumn;
    ASSERT_GT(perColumn, 1);
    view.setFocus();
    view.setCurrentIndex(pair.Model.index(2, 0));
    QTest::keyClick(&view, Qt::Key_Right);
    EXPECT_EQ(view.currentIndex().row(), 2 + perColumn);
    QTest::keyClick(&view, Qt::Key_Left);
    EXPECT_EQ(view.currentIndex().row(), 2);
    QTest::keyClick(&view, Qt::Key_Left);
    EXPECT_EQ(view.currentIndex().row(), 2) << "nothing left of the first column";
}
