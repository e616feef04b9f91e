// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/JumpToFile.h"

#include "core/rows/SearchIndex.h"
#include "core/rows/TListItems.h"
#include "platform/app/GuardedConnect.h"
#include "platform/widgets/Glyphs.h"

#include <QAbstractListModel>
#include <QAction>
#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

// How long one slice of making the index may hold the window.
constexpr std::chrono::milliseconds SliceBudget{8};

// The length is passed along, so the text is converted whole even when it holds a zero byte.
QString Utf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

// The results as a list: the index's runs of found places shared, not copied, the row's texts
// read only when a line is drawn, and the lines handed to the view a batch at a time as it
// scrolls towards them, so that a million results cost the view no more than a thousand (a view
// lays out every line it is told of).
class TJumpResults : public QAbstractListModel {
public:
    // Only a reference to items is kept, so the rows must outlive the model. The playing callback
    // may be empty; data() checks for that before calling it.
    TJumpResults(const TListItems& items, std::function<const TListItem*()> playing,
                 QObject* parent)
        : QAbstractListModel(parent), FItems(items), FPlaying(std::move(playing)) {}

    // Swaps in a new set of results inside a model reset, which also drops the view's old current
    // line. The structure stamp is taken together with the places, because a place is only a row
    // number and means nothing once the rows have moved.
    void SetPlaces(std::shared_ptr<const TSearchFound> places) {
        beginResetModel();
        FPlaces = std::move(places);
        FShown = std::min(FPlaces->Count(), Batch);
        FStamp = FItems.StructureStamp();
        endResetModel();
    }

    // Lines up to line (below Found()) are handed to the view.
    void ShowUpTo(int line) {
        while (FShown <= static_cast<std::size_t>(line) && canFetchMore({}))
            fetchMore({});
    }
    // Counts every result, including those not yet handed to the view; rowCount() gives only the
    // lines handed over so far.
    int Found() const { return static_cast<int>(FPlaces->Count()); }

    bool canFetchMore(const QModelIndex& parent) const override {
        return !parent.isValid() && FShown < FPlaces->Count();
    }

    void fetchMore(const QModelIndex& parent) override {
        if (!canFetchMore(parent))
            return;
        // The last batch may be short: with 2500 results, FShown goes 1024, 2048, and then only
        // 452 more are added.
        const std::size_t more = std::min(FPlaces->Count() - FShown, Batch);
        // Qt wants the last new row itself, not the one after it, hence the minus one: the second
        // full batch is announced as rows 1024 to 2047.
        beginInsertRows({}, static_cast<int>(FShown), static_cast<int>(FShown + more - 1));
        FShown += more;
        endInsertRows();
    }

    // The row of a line, or null when the rows changed since the results were found.
    TListItem* RowAt(int line) const {
        // A differing stamp means the places no longer match the rows, so each line gives null
        // until the next SetPlaces. Lines then draw blank and can't be played, instead of naming
        // the wrong entry.
        if (line < 0 || line >= Found() || FStamp != FItems.StructureStamp())
            return nullptr;
        const auto place = static_cast<int>(FPlaces->Place(static_cast<std::size_t>(line)));
        return place < FItems.Count() ? FItems.Item(place) : nullptr;
    }

    // A list has no children, so a valid parent has zero rows.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(FShown);
    }

    QVariant data(const QModelIndex& index, int role) const override {
        const TListItem* row = RowAt(index.row());
        if (!row)
            return {};
        // Compares row objects, not texts, so a second entry for the same file is not marked as
        // playing.
        const bool playing = FPlaying && FPlaying() == row;
        switch (role) {
        case Qt::DisplayRole:
            return Utf8(row->Caption());
        case Qt::ToolTipRole:
            return Utf8(row->SubItem(0));
        case Qt::FontRole:
            if (playing) {
                QFont bold;
                bold.setBold(true);
                return bold;
            }
            return {};
        case Qt::DecorationRole:
            if (playing)
                return ThemeGlyph("media-playback-start", QStyle::SP_MediaPlay);
            return {};
        default:
            return {};
        }
    }

private:
    const TListItems& FItems;
    std::function<const TListItem*()> FPlaying;
    static constexpr std::size_t Batch = 1024;
    // Never null, even before the first search, since Found() and canFetchMore() read it without a
    // check.
    std::shared_ptr<const TSearchFound> FPlaces = std::make_shared<TSearchFound>();
    std::size_t FShown = 0;
    std::uint64_t FStamp = 0;
};

// The window itself: its keys go to the owner; it remembers where it was when hidden.
class TJumpWindow : public QWidget {
public:
    // Qt::Dialog makes this a window of its own although it has a parent.
    TJumpWindow(TJumpToFile& owner, QWidget& parent)
        : QWidget(&parent, Qt::Dialog), FOwner(owner), FQuery(new QLineEdit(this)),
          FList(new QListView(this)) {
        setWindowTitle(TJumpToFile::tr("Jump to File"));
        resize(420, 360);
        auto* column = new QVBoxLayout(this);
        column->addWidget(FQuery);
        column->addWidget(FList, 1);
        FQuery->setPlaceholderText(TJumpToFile::tr("Type words of the caption, path or tags"));
        FList->setUniformItemSizes(true);
        FList->setEditTriggers(QAbstractItemView::NoEditTriggers);
        FList->setSelectionMode(QAbstractItemView::SingleSelection);
        // Both widgets send their keys through eventFilter() first, so the arrows move through the
        // results while the text box keeps the focus.
        FQuery->installEventFilter(this);
        FList->installEventFilter(this);
    }

    QLineEdit& Query() const { return *FQuery; }
    QListView& List() const { return *FList; }

    void Reveal() {
        // Empty until the window has been hidden once, so the first opening keeps the size set in
        // the constructor.
        if (!FGeometry.isEmpty())
            restoreGeometry(FGeometry);
        show();
        raise();
        activateWindow();
        FQuery->setFocus();
        FQuery->selectAll();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return QWidget::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        // Stays true for the keys acted on below, which then stop here. The default case clears
        // it, so ordinary typing still reaches the text box.
        bool handled = true;
        Guarded([&] {
            switch (key->key()) {
            case Qt::Key_Up:
                FOwner.Choose(-1);
                break;
            case Qt::Key_Down:
                FOwner.Choose(+1);
                break;
            case Qt::Key_PageUp:
                FOwner.Choose(-Page());
                break;
            case Qt::Key_PageDown:
                FOwner.Choose(+Page());
                break;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                FOwner.Take(!(key->modifiers() & Qt::ShiftModifier));
                break;
            case Qt::Key_Escape:
                FOwner.Close();
                break;
            default:
                handled = false;
            }
        });
        return handled || QWidget::eventFilter(watched, event);
    }

    void hideEvent(QHideEvent* event) override {
        FGeometry = saveGeometry();
        QWidget::hideEvent(event);
    }

private:
    // One line less than fits, so a line of the old page stays in sight: a viewport 300 high with
    // lines of 20 gives 14. sizeHintForRow is -1 for an empty list, so the first max prevents a
    // division by zero or a negative page; the second makes a very low window still move by one
    // line.
    int Page() const {
        const int line = std::max(1, FList->sizeHintForRow(0));
        return std::max(1, FList->viewport()->height() / line - 1);
    }

    TJumpToFile& FOwner;
    QLineEdit* FQuery;
    QListView* FList;
    QByteArray FGeometry;
};

// The Jump window is made as a child of window, while the model, timer and action are children of
// this object.
TJumpToFile::TJumpToFile(TListItems& items, QWidget& window, const std::vector<TJumpPlace>& places,
                         TJumpHooks hooks, const TSearchTags* tags)
    : FItems(items), FHooks(std::move(hooks)),
      FIndex(std::make_unique<TSearchIndex>(items, TSearchFolding(QLocale()), tags)) {
    FWindow = new TJumpWindow(*this, window);
    FResults = new TJumpResults(items, FHooks.Playing, this);
    FWindow->List().setModel(FResults);
    FSlices = new QTimer(this);
    FSlices->setSingleShot(true);
    // With no delay the timeout comes from the event loop, so waiting input and painting get their
    // turn between two slices of the index.
    FSlices->setInterval(0);
    connect(FSlices, &QTimer::timeout, this, [this] { Guarded([this] { Refresh(); }); });
    connect(&FWindow->Query(), &QLineEdit::textChanged, this,
            [this] { Guarded([this] { Refresh(); }); });
    // While the window is open its results follow the rows.
    connect(&FItems, &TListItems::OnChange, this, [this] {
        // Starting a timer that is already waiting only restarts it, so a burst of row changes
        // ends in one Refresh().
        if (FWindow->isVisible())
            FSlices->start();
    });
    FOpen = new QAction(tr("Jump to File"), this);
    FOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    window.addAction(FOpen);
    for (const TJumpPlace& place : places) {
        if (place.Before) {
            // Both calls insert in front of Before, which gives the order Jump to File, separator,
            // Before.
            place.Menu->insertAction(place.Before, FOpen);
            place.Menu->insertSeparator(place.Before);
        } else {
            place.Menu->addSeparator();
            place.Menu->addAction(FOpen);
        }
    }
    connect(FOpen, &QAction::triggered, this, [this] { Guarded([this] { Open(); }); });
}

// The window goes first: its keys and its list reach this object.
TJumpToFile::~TJumpToFile() {
    delete FWindow;
}

QWidget& TJumpToFile::Window() const {
    return *FWindow;
}

QLineEdit& TJumpToFile::QueryBox() const {
    return FWindow->Query();
}

QListView& TJumpToFile::ResultList() const {
    return FWindow->List();
}

void TJumpToFile::Open() {
    // Must come before Refresh(), which does nothing while the window is hidden.
    FWindow->Reveal();
    Refresh();
}

void TJumpToFile::Close() {
    // Drops a slice still waiting, so index work pauses until the window is opened again.
    FSlices->stop();
    FWindow->hide();
}

// Reached from typing, from the timer and from Open(). Each call makes at most one slice and, if
// the index is not ready, asks the timer for another. The query is read only after the index is
// complete, so text typed meanwhile is the text searched. Until then the earlier results stay in
// the list, with RowAt() guarding them against changed rows.
void TJumpToFile::Refresh() {
    if (!FWindow->isVisible())
        return;
    if (!FIndex->Build(SliceBudget)) {
        FSlices->start();
        return;
    }
    FResults->SetPlaces(FIndex->Find(FWindow->Query().text().toStdString()));
    if (FResults->rowCount() > 0)
        FWindow->List().setCurrentIndex(FResults->index(0));
}

void TJumpToFile::Choose(int step) {
    const int count = FResults->Found();
    if (count == 0)
        return;
    const QModelIndex current = FWindow->List().currentIndex();
    const int line = std::clamp((current.isValid() ? current.row() : 0) + step, 0, count - 1);
    // The line may lie beyond the batches handed over, and index() gives an invalid index for a
    // row the model does not have yet.
    FResults->ShowUpTo(line);
    const QModelIndex chosen = FResults->index(line);
    FWindow->List().setCurrentIndex(chosen);
    FWindow->List().scrollTo(chosen);
}

TListItem* TJumpToFile::Chosen() const {
    const QModelIndex current = FWindow->List().currentIndex();
    return current.isValid() ? FResults->RowAt(current.row()) : nullptr;
}

int TJumpToFile::Found() const {
    return FResults->Found();
}

void TJumpToFile::Take(bool play) {
    // Fetched before anything is closed or called; null covers both no current line and results
    // that are out of date.
    TListItem* row = Chosen();
    if (!row)
        return;
    if (play) {
        // The window is already hidden when Play runs. Showing an entry leaves the window open, so
        // another can be chosen.
        Close();
        if (FHooks.Play)
            FHooks.Play(*row);
    } else if (FHooks.Show) {
        FHooks.Show(*row);
    }
}
