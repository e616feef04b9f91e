// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/TCustomListView.h"

#include "platform/widgets/TCustomListViewColumns.h"
#include "platform/widgets/TextWidths.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace {

// A row mark at the sizes the views ask for, drawn on a 16-unit square in the mark's colours:
// green with a light edge, which reads on the window and on the selection alike.
QIcon RowGlyph(const std::function<void(QPainter&, qreal)>& draw) {
    QIcon glyph;
    for (const int side : {16, 32}) {
        QPixmap picture(side, side);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal unit = side / 16.0;
        painter.setPen(QPen(QColor(255, 255, 255, 220), unit));
        painter.setBrush(QColor(0x1B, 0x8A, 0x3A));
        draw(painter, unit);
        painter.end();
        glyph.addPixmap(picture);
    }
    return glyph;
}

// The playing row's glyph: a solid triangle.
QIcon PlayingGlyph() {
    return RowGlyph([](QPainter& painter, qreal unit) {
        QPainterPath triangle;
        triangle.moveTo(4 * unit, 2.5 * unit);
        triangle.lineTo(13.5 * unit, 8 * unit);
        triangle.lineTo(4 * unit, 13.5 * unit);
        triangle.closeSubpath();
        painter.drawPath(triangle);
    });
}

// The paused row's glyph: two bars.
QIcon PausedGlyph() {
    return RowGlyph([](QPainter& painter, qreal unit) {
        painter.drawRect(QRectF(4 * unit, 3 * unit, 3 * unit, 10 * unit));
        painter.drawRect(QRectF(9 * unit, 3 * unit, 3 * unit, 10 * unit));
    });
}

} // namespace

// Draws selection and focus from the rows themselves instead of a selection model. In the list
// style every column is as wide as the widest caption, as the platform's list view makes it.
class TRowStateDelegate : public QStyledItemDelegate {
public:
    TRowStateDelegate(const bool& hideSelection, const QListView* listView, const TListItems& items,
                      const TListItem* const& playing, const bool& paused, QObject* parent)
        : QStyledItemDelegate(parent), FHideSelection(hideSelection), FListView(listView),
          FItems(items), FPlaying(playing), FPaused(paused), FPlayGlyph(PlayingGlyph()),
          FPauseGlyph(PausedGlyph()) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (option.widget != FListView || index.column() != 0)
            return size;
        // The asked row's own text and decoration tell how much a caption's width adds.
        const int own = TextWidth(option.fontMetrics, index);
        size.setWidth(std::max(size.width(), size.width() - own + FWidest));
        return size;
    }

    // Takes the captions of rows first .. last into account; the columns widen when needed.
    void Measure(int first, int last) {
        const TTextWidths& widths = Widths();
        int widest = FWidest;
        FItems.ForEachRow(first, last, [&](const TListItem& row) {
            const int width = CaptionWidth(widths, row);
            Fold(width, widest, FWidestRows);
            // A row the running pass has gone by counts in what it finds.
            if (FPassing && row.Index() < FPassAt)
                Fold(width, FPassWidest, FPassWidestRows);
        });
        if (widest != FWidest) {
            FWidest = widest;
            Q_EMIT sizeHintChanged(FItems.index(first, 0));
        }
    }
    // How wide the caption of the row is taken to be.
    int CaptionWidth(int row) { return CaptionWidth(Widths(), *FItems.Item(row)); }
    // Starts the measure of every row again from nothing, as after the widest row went: the
    // columns keep their width until the pass is over, which ContinuePass takes a slice a turn.
    void BeginPass() {
        FPassAt = 0;
        FPassWidest = FPassWidestRows = 0;
        FPassing = true;
    }
    bool Passing() const { return FPassing; }
    // Measures rows where the pass stands for about the given time; at its end the columns take
    // the widest caption found, narrower or wider. True once the pass is over.
    bool ContinuePass(std::chrono::milliseconds budget) {
        constexpr int SliceRows = 4096;
        constexpr int TurnRows = 16 * SliceRows;
        const TTextWidths& widths = Widths();
        QElapsedTimer clock;
        clock.start();
        const int count = FItems.Count();
        const int turnEnd = FPassAt + TurnRows;
        while (FPassAt < count) {
            const int last = std::min(count, FPassAt + SliceRows) - 1;
            FItems.ForEachRow(FPassAt, last, [&](const TListItem& row) {
                Fold(CaptionWidth(widths, row), FPassWidest, FPassWidestRows);
            });
            FPassAt = last + 1;
            if (FPassAt < count && (FPassAt >= turnEnd || clock.elapsed() >= budget.count()))
                return false;
        }
        FPassing = false;
        FWidestRows = FPassWidestRows;
        if (FPassWidest != FWidest) {
            FWidest = FPassWidest;
            if (count > 0)
                Q_EMIT sizeHintChanged(FItems.index(0, 0));
        }
        return true;
    }
    int Widest() const { return FWidest; }
    // A row as wide as the widest goes: whether it was the last such row. A row that became
    // narrower by a new caption may still be counted, which at worst keeps the columns wider
    // than they need be, never narrower.
    bool LastWidestGoes() { return FWidestRows == 0 || --FWidestRows == 0; }
    static int TextWidth(const QFontMetrics& metrics, const QModelIndex& index) {
        return metrics.horizontalAdvance(
            index.data(Qt::DisplayRole).toString().left(TTextWidths::MeasuredBytes));
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem state(option);
        const QWidget* view = option.widget;
        const bool viewFocused = view && view->hasFocus();
        state.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        if (index.data(TListItems::SelectedRole).toBool() && (viewFocused || !FHideSelection))
            state.state |= QStyle::State_Selected;
        if (index.data(TListItems::FocusedRole).toBool() && viewFocused && index.column() == 0)
            state.state |= QStyle::State_HasFocus;
        if (!viewFocused)
            state.state &= ~QStyle::State_Active;
        QStyledItemDelegate::paint(painter, state, index);
    }

protected:
    // The playing row: bold, and the play glyph in place of its icon.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!FPlaying || index.row() >= FItems.Count() || FItems.Item(index.row()) != FPlaying)
            return;
        option->font.setBold(true);
        option->fontMetrics = QFontMetrics(option->font);
        if (index.column() == 0) {
            option->icon = FPaused ? FPauseGlyph : FPlayGlyph;
            option->features |= QStyleOptionViewItem::HasDecoration;
        }
    }

private:
    // Takes a width into the widest found so far and the count of rows that wide.
    static void Fold(int width, int& widest, int& rows) {
        if (width > widest) {
            widest = width;
            rows = 0;
        }
        rows += width == widest ? 1 : 0;
    }
    // Captions are measured bold, as the playing row is drawn, so that its caption shows whole
    // too; rows that come and rows that go are measured alike.
    const TTextWidths& Widths() {
        QFont bold = FListView->font();
        bold.setBold(true);
        if (!FWidths || FWidths->Font() != bold) {
            if (FWidths)
                FItems.ForgetShownWidths();
            FWidths.emplace(bold);
        }
        return *FWidths;
    }
    // A caption's width, kept with its row; a list whose column text comes from elsewhere is
    // measured afresh, as its text may change without a new caption.
    int CaptionWidth(const TTextWidths& widths, const TListItem& row) const {
        if (FItems.HasColumnText())
            return widths.Width(FItems.ShownText(row, 0));
        if (const int known = row.ShownWidth(); known >= 0)
            return known;
        const int width = widths.Width(row.Caption());
        row.SetShownWidth(width);
        return width;
    }

    const bool& FHideSelection;
    const QListView* FListView;
    const TListItems& FItems;
    const TListItem* const& FPlaying;
    const bool& FPaused;
    QIcon FPlayGlyph;
    QIcon FPauseGlyph;
    int FWidest = 0;
    int FWidestRows = 0;
    bool FPassing = false;
    int FPassAt = 0;
    int FPassWidest = 0;
    int FPassWidestRows = 0;
    std::optional<TTextWidths> FWidths;
};

namespace {

// A view of the rows, which are drawn from their own selection and focus. A change of those
// alters nothing a row's size depends on: a repaint of what shows is all it needs. For other
// changes Qt finds the part of the viewport they cover row by row, so a change of many rows
// repaints what shows instead, unless an editor is open to take the new text. The list style's
// rows all share one size, which the delegate tells of (sizeHintChanged) when the widest caption
// grows; its base class would lay every row out again at each change, a million rows each time.
template <typename TView> class TRowsView : public TView {
public:
    using TView::TView;

    // The report view keeps an item for every row, rebuilt after each insertion and removal;
    // while the list style shows instead, that waits until the report view is shown.
    void doItemsLayout() override {
        if constexpr (std::is_same_v<TView, QTreeView>) {
            if (!this->isVisible()) {
                FLayoutOwed = true;
                return;
            }
            FLayoutOwed = false;
        }
        TView::doItemsLayout();
    }

protected:
    void showEvent(QShowEvent* event) override {
        if (FLayoutOwed)
            doItemsLayout();
        TView::showEvent(event);
    }

    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles) override {
        constexpr int FewRows = 64;
        const bool statesOnly =
            !roles.isEmpty() && std::all_of(roles.begin(), roles.end(), [](int role) {
                return role == TListItems::SelectedRole || role == TListItems::FocusedRole;
            });
        if (statesOnly && bottomRight.row() - topLeft.row() < FewRows) {
            // A key that moves the focus changes two or three rows: only they are drawn again.
            for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
                this->viewport()->update(RowArea(row));
            return;
        }
        if (statesOnly || (bottomRight.row() - topLeft.row() >= FewRows &&
                           this->state() != QAbstractItemView::EditingState)) {
            this->viewport()->update();
            return;
        }
        if constexpr (std::is_base_of_v<QListView, TView>) {
            if (this->viewMode() == QListView::ListMode && this->uniformItemSizes()) {
                QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
                return;
            }
        }
        TView::dataChanged(topLeft, bottomRight, roles);
    }

private:
    // Where a row is drawn in the viewport: the list style's cell, or the report style's line
    // across every column.
    QRect RowArea(int row) const {
        const QRect cell = this->visualRect(this->model()->index(row, 0, this->rootIndex()));
        if constexpr (std::is_same_v<TView, QTreeView>)
            return {0, cell.top(), this->viewport()->width(), cell.height()};
        return cell;
    }

    bool FLayoutOwed = false;
};

void PrepareView(QAbstractItemView* view, QAbstractItemModel* model, QAbstractItemDelegate* d) {
    view->setModel(model);
    view->setItemDelegate(d);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setDragEnabled(false);
    view->setMouseTracking(true);
}

} // namespace

TCustomListView::TCustomListView(QWidget* parent)
    : QWidget(parent), FItems(new TListItems(this)), FSort(new TCaptionSort(*FItems, this)),
      FListView(new TRowsView<TListColumnsView>(this)), FReportView(new TRowsView<QTreeView>(this)),
      FStack(new QStackedLayout(this)), FEditTimer(new QTimer(this)),
      FHoverTimer(new QTimer(this)) {
    FEditTimer->setSingleShot(true);
    FEditTimer->setInterval(QApplication::doubleClickInterval());
    connect(FEditTimer, &QTimer::timeout, this, [this] {
        if (FEditCandidate && FEditCandidate->Focused())
            EditCaption(FEditCandidate);
        FEditCandidate = nullptr;
    });
    FHoverTimer->setSingleShot(true);
    FHoverTimer->setInterval(400);
    connect(FHoverTimer, &QTimer::timeout, this, &TCustomListView::HoverSelect);
    connect(FItems, &TListItems::OnDeletions, this, [this](const std::vector<TListItem*>& rows) {
        for (const TListItem* item : rows) {
            if (item == FEditCandidate)
                FEditCandidate = nullptr;
            if (item == FAnchor)
                FAnchor = nullptr;
            if (item == FNarrowOnClick)
                FNarrowOnClick = nullptr;
            if (item == FPlaying)
                SetPlayingItem(nullptr);
        }
    });
    auto* delegate =
        new TRowStateDelegate(FHideSelection, FListView, *FItems, FPlaying, FPlayingPaused, this);
    FitListColumns(delegate);
    PrepareView(FListView, FItems, delegate);
    PrepareView(FReportView, FItems, delegate);
    FListView->setUniformItemSizes(true);
    FListView->setWrapping(true);
    FListView->setResizeMode(QListView::Adjust);
    FReportView->setRootIsDecorated(false);
    FReportView->setUniformRowHeights(true);
    FReportView->setItemsExpandable(false);
    FReportView->setAllColumnsShowFocus(true);
    FReportView->header()->setStretchLastSection(false);
    FStack->setContentsMargins(0, 0, 0, 0);
    FStack->addWidget(FListView);
    FStack->addWidget(FReportView);
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(FListView),
                                    static_cast<QAbstractItemView*>(FReportView)}) {
        view->viewport()->installEventFilter(this);
        view->installEventFilter(this);
    }
    // A change of selection reaches the views as the changed rows' states (or as the rows
    // going), so the views draw those rows again, not the whole of what shows.
    SetViewStyle(TViewStyle::vsList);
}

// New and changed rows widen the columns at once; when rows go, the widest is found again in one
// pass once the change is over, so a deletion of many rows measures the rest only once.
void TCustomListView::FitListColumns(TRowStateDelegate* delegate) {
    const auto measure = [delegate](int first, int last) { delegate->Measure(first, last); };
    connect(FItems, &QAbstractItemModel::rowsInserted, this,
            [measure](const QModelIndex&, int first, int last) { measure(first, last); });
    // A change of selection or focus names its roles and leaves the captions as they were.
    connect(FItems, &QAbstractItemModel::dataChanged, this,
            [measure](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                if (from.column() == 0 && (roles.isEmpty() || roles.contains(Qt::DisplayRole)))
                    measure(from.row(), to.row());
            });
    // The pass over every row takes a few milliseconds (at most 65,536 rows) a turn, so that a
    // change of a million rows keeps the window at one frame a change; a list of up to some ten
    // thousand rows is measured in the first turn, as it always was.
    constexpr std::chrono::milliseconds PassTurn{4};
    auto* remeasure = new QTimer(this);
    remeasure->setSingleShot(true);
    remeasure->setInterval(0);
    auto restart = std::make_shared<bool>(false);
    connect(remeasure, &QTimer::timeout, this, [this, delegate, remeasure, restart, PassTurn] {
        if (*restart || !delegate->Passing())
            delegate->BeginPass();
        *restart = false;
        if (!delegate->ContinuePass(PassTurn))
            remeasure->start();
        else if (FItems->Count() == 0)
            FListView->doItemsLayout();
    });
    const auto again = [remeasure, restart] {
        *restart = true;
        remeasure->start();
    };
    // Rows that move while a pass runs may take a row it has still to see behind it. Rows that
    // come are measured as they come, and push the rows it has still to see further on, so a
    // long add does not start the pass over at every turn.
    const auto shifted = [delegate, again] {
        if (delegate->Passing())
            again();
    };
    connect(FItems, &QAbstractItemModel::rowsMoved, this, shifted);
    connect(FItems, &QAbstractItemModel::layoutChanged, this, shifted);
    // A few rows going need the measure again only if one of them was as wide as the widest;
    // many rows going, or a reset, cost one pass over the rest either way.
    connect(FItems, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [delegate, again](const QModelIndex&, int first, int last) {
                constexpr int FewRows = 64;
                if (last - first >= FewRows || delegate->Passing()) {
                    again();
                    return;
                }
                for (int row = first; row <= last; ++row)
                    if (delegate->CaptionWidth(row) >= delegate->Widest() &&
                        delegate->LastWidestGoes()) {
                        again();
                        return;
                    }
            });
    connect(FItems, &QAbstractItemModel::modelReset, this, again);
}

TCustomListView::~TCustomListView() {
    if (FDragging)
        QGuiApplication::restoreOverrideCursor();
}

void TCustomListView::SetViewStyle(TViewStyle style) {
    FViewStyle = style;
    switch (style) {
    case TViewStyle::vsIcon:
        FListView->setViewMode(QListView::IconMode);
        FListView->setFlow(QListView::LeftToRight);
        FListView->setIconSize({32, 32});
        break;
    case TViewStyle::vsSmallIcon:
        FListView->setViewMode(QListView::ListMode);
        FListView->setFlow(QListView::LeftToRight);
        FListView->setIconSize({16, 16});
        break;
    case TViewStyle::vsList:
        FListView->setViewMode(QListView::ListMode);
        FListView->setFlow(QListView::TopToBottom);
        FListView->setIconSize({16, 16});
        break;
    case TViewStyle::vsReport:
        break;
    }
    FListView->setWrapping(true);
    const bool hadFocus = CurrentView()->hasFocus();
    FStack->setCurrentWidget(style == TViewStyle::vsReport ? static_cast<QWidget*>(FReportView)
                                                           : FListView);
    if (hadFocus)
        CurrentView()->setFocus();
}

void TCustomListView::SetAccessibleName(const QString& name) {
    setAccessibleName(name);
    FListView->setAccessibleName(name);
    FReportView->setAccessibleName(name);
}

QAbstractItemView* TCustomListView::CurrentView() const {
    return FViewStyle == TViewStyle::vsReport ? static_cast<QAbstractItemView*>(FReportView)
                                              : FListView;
}

void TCustomListView::SetPlayingItem(const TListItem* item) {
    if (item == FPlaying)
        return;
    FPlaying = item;
    FListView->viewport()->update();
    FReportView->viewport()->update();
}

void TCustomListView::SetPlayingPaused(bool paused) {
    if (paused == FPlayingPaused)
        return;
    FPlayingPaused = paused;
    FListView->viewport()->update();
    FReportView->viewport()->update();
}

void TCustomListView::SetHideSelection(bool hide) {
    FHideSelection = hide;
    CurrentView()->viewport()->update();
}

void TCustomListView::SetColumnClick(bool clickable) {
    FReportView->header()->setSectionsClickable(clickable);
}

void TCustomListView::SetColumns(const std::vector<std::pair<QString, int>>& columns) {
    std::vector<QString> titles;
    for (const auto& column : columns)
        titles.push_back(column.first);
    FItems->SetColumns(titles);
    for (std::size_t i = 0; i < columns.size(); ++i)
        FReportView->header()->resizeSection(static_cast<int>(i), columns[i].second);
}

int TCustomListView::ColumnWidth(int column) const {
    return FReportView->header()->sectionSize(column);
}

void TCustomListView::SetHint(const QString& hint) {
    FHint = hint;
    ApplyHint();
}

void TCustomListView::SetShowHint(bool show) {
    FShowHint = show;
    ApplyHint();
}

void TCustomListView::ApplyHint() {
    const QString text = FShowHint ? FHint : QString();
    FListView->setToolTip(text);
    FReportView->setToolTip(text);
}

TListItem* TCustomListView::GetItemAt(const QPoint& point) const {
    QAbstractItemView* view = CurrentView();
    const QModelIndex index = view->indexAt(view->viewport()->mapFrom(this, point));
    return index.isValid() ? FItems->Item(index.row()) : nullptr;
}

void TCustomListView::ScrollIntoView(const TListItem* item) {
    if (item)
        CurrentView()->scrollTo(FItems->index(item->Index(), 0));
}
