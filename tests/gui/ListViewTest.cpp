// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/TCustomListView.h"
#include "platform/widgets/TextWidths.h"

#include <QApplication>

#include <QAbstractItemView>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ListView : public ::testing::Test {
protected:
    void SetUp() override {
        View.resize(300, 200);
        View.SetColumns({{"Files", 200}, {"Paths", 500}});
        for (int i = 0; i < 5; ++i) {
            TListItem* row = View.Items()->Add();
            row->SetCaption("song" + std::to_string(i));
            row->SetSubItems({"/m/song" + std::to_string(i) + ".ogg"});
        }
        View.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&View));
    }

    void Click(int row, Qt::KeyboardModifiers mods = {}, Qt::MouseButton button = Qt::LeftButton) {
        QAbstractItemView* view = View.CurrentView();
        const QPoint at = view->visualRect(View.Items()->index(row, 0)).center();
        QTest::mouseClick(view->viewport(), button, mods, at);
    }

    std::vector<int> Selected() const {
        std::vector<int> rows;
        for (int i = 0; i < View.Items()->Count(); ++i)
            if (View.Items()->Item(i)->Selected())
                rows.push_back(i);
        return rows;
    }

    TCustomListView View;
};

} // namespace

TEST_F(ListView, ClicksSelectFocusAndExtendAsInAFileList) {
    for (const TViewStyle style : {TViewStyle::vsList, TViewStyle::vsReport}) {
        View.SetViewStyle(style);
        View.Items()->ClearSelection();
        Click(1);
        EXPECT_EQ(Selected(), (std::vector<int>{1}));
        EXPECT_EQ(View.Items()->Focused(), View.Items()->Item(1));
        Click(3, Qt::ShiftModifier);
        EXPECT_EQ(Selected(), (std::vector<int>{1, 2, 3}));
        Click(2, Qt::ControlModifier);
        EXPECT_EQ(Selected(), (std::vector<int>{1, 3}));
        EXPECT_EQ(View.Items()->Focused(), View.Items()->Item(2));
        Click(3, {}, Qt::RightButton); // a right click on a selected row keeps the selection
        EXPECT_EQ(Selected(), (std::vector<int>{1, 3}));
        Click(0);
        EXPECT_EQ(Selected(), (std::vector<int>{0}));
    }
}

TEST_F(ListView, KeysMoveTheFocusAndCtrlMovesItAlone) {
    Click(0);
    View.CurrentView()->setFocus();
    QTest::keyClick(View.CurrentView(), Qt::Key_Down);
    EXPECT_EQ(Selected(), (std::vector<int>{1}));
    QTest::keyClick(View.CurrentView(), Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(View.Items()->Focused(), View.Items()->Item(2));
    EXPECT_EQ(Selected(), (std::vector<int>{1}));
    QTest::keyClick(View.CurrentView(), Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), (std::vector<int>{1, 2, 3, 4}));
    QTest::keyClick(View.CurrentView(), Qt::Key_Home);
    EXPECT_EQ(Selected(), (std::vector<int>{0}));
}

TEST_F(ListView, RaisesClickAndDoubleClickAndFindsRowsAtPoints) {
    QSignalSpy clicks(&View, &TCustomListView::OnClick);
    QSignalSpy doubles(&View, &TCustomListView::OnDblClick);
    Click(2);
    QAbstractItemView* view = View.CurrentView();
    const QPoint at = view->visualRect(View.Items()->index(4, 0)).center();
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(doubles.count(), 1);
    EXPECT_GE(clicks.count(), 1);
    EXPECT_EQ(View.GetItemAt(view->viewport()->mapTo(&View, at)), View.Items()->Item(4));
    EXPECT_EQ(View.GetItemAt(QPoint(299, 199)), nullptr);
}

TEST_F(ListView, TheHintCanBeSwitchedOff) {
    View.SetHint("Drop here");
    EXPECT_EQ(View.CurrentView()->toolTip(), "Drop here");
    View.SetShowHint(false);
    EXPECT_TRUE(View.CurrentView()->toolTip().isEmpty());
}

namespace {

// Every caption shows whole in the list style, whichever row was added last and however wide.
TEST(ListViewColumns, TheListStyleFitsItsColumnsToTheWidestCaption) {
    TCustomListView view;
    view.resize(900, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const std::string wide = "05 Track with a long and winding title.ogg";
    for (const std::string& caption : {std::string("a.ogg"), wide, std::string("b.ogg")})
        view.Items()->Add()->SetCaption(caption);
    QAbstractItemView* list = view.CurrentView();
    const int needed = list->fontMetrics().horizontalAdvance(QString::fromStdString(wide));
    const auto width = [&](int row) {
        return list->visualRect(view.Items()->index(row, 0)).width();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return width(2) > needed; })) << width(2) << " " << needed;
    EXPECT_EQ(width(0), width(1));

    view.Items()->Delete(1);
    // The widest went, and the columns narrow again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return width(0) < needed; })) << width(0);
}

// A row keeps its caption's measured width for the passes over many rows; a new caption is
// measured anew, so a row renamed short no longer holds the columns wide once they are measured
// again.
TEST(ListViewColumns, ARenamedRowIsMeasuredByItsNewCaption) {
    TCustomListView view;
    view.resize(900, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    TListItems& items = *view.Items();
    for (int i = 0; i < 72; ++i)
        items.Add()->SetCaption("c.ogg");
    const std::string wide = "05 Track with a long and winding title.ogg";
    QAbstractItemView* list = view.CurrentView();
    const int needed = list->fontMetrics().horizontalAdvance(QString::fromStdString(wide));
    const auto width = [&] { return list->visualRect(items.index(0, 0)).width(); };
    items.Item(0)->SetCaption(wide);
    ASSERT_TRUE(QTest::qWaitFor([&] { return width() > needed; })) << width();
    items.Item(0)->SetCaption("a.ogg");
    // Many rows going make the list measure the rest again.
    items.SelectRange(2, 71, false);
    items.DeleteSelected();
    EXPECT_TRUE(QTest::qWaitFor([&] { return width() < needed; })) << width();
}

// On a list too long to measure in one turn the widest caption is found over a few turns: a
// caption given while the pass runs, and rows that come or go meanwhile, count in what it finds.
TEST(ListViewColumns, APassOverManyRowsFindsTheWidestWhateverHappensMeanwhile) {
    TCustomListView view;
    view.resize(900, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    TListItems& items = *view.Items();
    constexpr int Rows = 300000;
    items.BeginUpdate();
    for (int i = 0; i < Rows; ++i)
        items.Add()->SetCaption("track " + std::to_string(i) + ".ogg");
    items.EndUpdate();
    const std::string wide = "05 Track with a long and winding title.ogg";
    QAbstractItemView* list = view.CurrentView();
    const int needed = list->fontMetrics().horizontalAdvance(QString::fromStdString(wide));
    const auto width = [&] { return list->visualRect(items.index(0, 0)).width(); };
    const auto settled = [&] {
        for (int turn = 0; turn < 400; ++turn)
            QApplication::processEvents();
    };
    // While the pass runs (it measures at most 65,536 rows a turn): the first row gets the wide
    // caption, behind the pass.
    QApplication::processEvents();
    items.Item(0)->SetCaption(wide);
    settled();
    EXPECT_GT(width(), needed);
    // Many rows go, the wide one among them, and a wide one comes in front while the pass runs.
    items.SelectRange(0, 99, false);
    items.DeleteSelected();
    QApplication::processEvents();
    items.Insert(0)->SetCaption(wide);
    settled();
    EXPECT_GT(width(), needed);
    // It goes too, and the columns narrow to the rest.
    items.SelectRange(0, 99, false);
    items.DeleteSelected();
    settled();
    EXPECT_LT(width(), needed);
    EXPECT_GT(width(), 0);
}

// The report style, shown after rows came and went under the list style, has every row in its
// place and none more.
TEST(ListViewColumns, TheReportStyleShowsTheRowsChangedWhileTheListStyleShowed) {
    TCustomListView view;
    view.resize(400, 600);
    view.SetColumns({{"Files", 200}});
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    TListItems& items = *view.Items();
    for (int i = 0; i < 30; ++i)
        items.Add()->SetCaption("song" + std::to_string(i));
    QApplication::processEvents();
    items.SelectRange(5, 24, false);
    items.DeleteSelected();
    items.Insert(2)->SetCaption("inserted");
    QApplication::processEvents();
    view.SetViewStyle(TViewStyle::vsReport);
    QAbstractItemView* report = view.CurrentView();
    ASSERT_EQ(items.Count(), 11);
    for (int row = 0; row < items.Count(); ++row) {
        const QRect rect = report->visualRect(items.index(row, 0));
        ASSERT_TRUE(rect.isValid()) << row;
        EXPECT_EQ(view.GetItemAt(report->viewport()->mapTo(&view, rect.center())), items.Item(row));
    }
    EXPECT_FALSE(report->visualRect(items.index(items.Count(), 0)).isValid());
}

} // namespace

namespace {

// A caption is never taken as narrower than it is drawn, kerned pairs and all, and at most a
// tenth wider; a text beyond plain ASCII is shaped.
TEST(ListViewColumns, CaptionWidthsAreNeverBelowTheDrawnWidth) {
    QFont font = QApplication::font();
    font.setBold(true);
    const TTextWidths widths(font);
    const QFontMetrics metrics(font);
    for (const std::string text :
         {"AVAWAY To Ta Wa Yo LT", "05 Track with a long and winding title.ogg",
          "iiiiiiiiiiiiiiiiiiii", "WWWWWWWWWWWWWWWWWWWW", "Caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC",
          ""}) {
        const int drawn = metrics.horizontalAdvance(QString::fromStdString(text));
        EXPECT_GE(widths.Width(text), drawn) << text;
        EXPECT_LE(widths.Width(text), drawn + 4 + drawn / 10) << text;
    }
}

} // namespace
