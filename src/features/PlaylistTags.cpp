// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/PlaylistTags.h"

#include "core/formats/OwnSettings.h"
#include "core/tags/TagSort.h"
#include "fileviews/FileListView.h"
#include "platform/app/GuardedConnect.h"
#include "platform/tags/TagCache.h"
#include "platform/tags/TagScanner.h"

#include <QAction>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QMenu>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

namespace {

// The fields as the menu and the headers name them, and as the own settings spell them.
struct TFieldEntry {
    const char* Title;
    const char* Key;
    int Width;
};
constexpr std::array<TFieldEntry, TagFieldCount> Fields{{
    {QT_TRANSLATE_NOOP("TPlaylistTags", "Artist"), "Artist", 150},
    {QT_TRANSLATE_NOOP("TPlaylistTags", "Title"), "Title", 200},
    {QT_TRANSLATE_NOOP("TPlaylistTags", "Album"), "Album", 150},
    {QT_TRANSLATE_NOOP("TPlaylistTags", "Album Artist"), "AlbumArtist", 150},
    {QT_TRANSLATE_NOOP("TPlaylistTags", "Track"), "Track", 50},
    {QT_TRANSLATE_NOOP("TPlaylistTags", "Disc"), "Disc", 40},
    {QT_TRANSLATE_NOOP("TPlaylistTags", "Year"), "Year", 50},
    {QT_TRANSLATE_NOOP("TPlaylistTags", "Genre"), "Genre", 100},
    {QT_TRANSLATE_NOOP("TPlaylistTags", "Length"), "Length", 60},
}};

// The playlist's own columns, as the window sets them.
const QString FilesTitle = QStringLiteral("Files");
const QString PathsTitle = QStringLiteral("Paths");
constexpr int FilesWidth = 200;
constexpr int PathsWidth = 500;

// A turn of the event loop spends at most this long taking results in or planning a scan, in
// milliseconds, so the window never waits a frame for the tags.
constexpr qint64 TurnBudgetNs = 4'000'000;
// Results taken in between looks at the clock.
constexpr std::size_t TakeSlice = 512;
// While tags stream in, the tag columns are repainted at most this often, in milliseconds; the
// rows in view are read first, so their tags are painted by the first batch's repaint.
constexpr qint64 RepaintInterval = 100;

} // namespace

TPlaylistTags::TPlaylistTags(TFileView& view, TOwnSettings& settings, QMenu& viewMenu,
                             std::string cacheFile, TTagReadFunction read, int workers)
    : FView(view), FSettings(settings), FWorkTimer(new QTimer(this)),
      FRepaintTimer(new QTimer(this)) {
    if (!cacheFile.empty())
        FCache = std::make_shared<TTagCache>(std::move(cacheFile));
    FScanner = std::make_unique<TTagScanner>(std::move(read), FCache,
                                             workers > 0 ? workers : TTagScanner::DefaultWorkers());

    viewMenu.addSeparator();
    QMenu* columns = viewMenu.addMenu(tr("Tag Columns"));
    const QStringList stored =
        FSettings.Value(OwnKeys::TagColumns).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (std::size_t i = 0; i < Fields.size(); ++i) {
        QAction* item = columns->addAction(tr(Fields[i].Title));
        item->setCheckable(true);
        item->setChecked(stored.contains(QString::fromLatin1(Fields[i].Key)));
        FItems[i] = item;
        const auto field = static_cast<TTagField>(i);
        connect(item, &QAction::triggered, this,
                [this, field](bool checked) { Guarded([&] { SetColumnShown(field, checked); }); });
    }
    for (std::size_t i = 0; i < Fields.size(); ++i)
        if (FItems[i]->isChecked())
            FShown.push_back(static_cast<TTagField>(i));
    if (!FShown.empty())
        ApplyColumns();
    if (auto* report = FView.findChild<QTreeView*>())
        connect(report->header(), &QHeaderView::sectionClicked, this,
                [this](int column) { Guarded([&] { SortByColumn(column); }); });

    FWorkTimer->setSingleShot(true);
    FWorkTimer->setInterval(0);
    On(FWorkTimer, &QTimer::timeout, this, &TPlaylistTags::Work);
    FRepaintTimer->setSingleShot(true);
    On(FRepaintTimer, &QTimer::timeout, this, &TPlaylistTags::Repaint);
    connect(FScanner.get(), &TTagScanner::ResultsWaiting, this, [this] { FWorkTimer->start(); });
    TListItems& rows = *FView.Items();
    On(&rows, &TListItems::OnChange, this, &TPlaylistTags::PlanScan);
    connect(&rows, &TListItems::OnDeletions, this, [this](const std::vector<TListItem*>& gone) {
        // Told while the rows still exist: when every row goes, what is known goes at once
        // instead of one look-up a row, which at a million rows costs a clear 100 ms.
        if (gone.size() == static_cast<std::size_t>(FView.Items()->Count()))
            ForgetAll();
        else
            for (const TListItem* row : gone)
                Forget(row);
    });
    PlanScan();
}

TPlaylistTags::~TPlaylistTags() {
    if (!FShown.empty())
        FView.Items()->SetColumnText(nullptr);
}

const TTagRecord* TPlaylistTags::TagsOf(const TListItem& row) const {
    return FStore.Find(&row);
}

std::optional<TTagText> TPlaylistTags::TextOf(const TListItem& row) const {
    const TTagRecord* record = FStore.Find(&row);
    if (!record)
        return std::nullopt;
    return FStore.Text(*record);
}

bool TPlaylistTags::LengthsComplete() const {
    return !FPlanning && FPending.Size() == 0;
}

bool TPlaylistTags::Idle() const {
    return !FPlanning && FPending.Size() == 0 && FScanner->Idle();
}

QAction& TPlaylistTags::ColumnItem(TTagField field) const {
    return *FItems.at(static_cast<std::size_t>(field));
}

void TPlaylistTags::PlayingRow(const TListItem* row) {
    if (!row)
        return;
    FPending.Put(row->Serial()) = row;
    FScanner->ScanFirst({row->Serial(), row->SubItem(0)});
}

TReplayGainMode TPlaylistTags::AutoGainModeAt(int index, bool shuffled) const {
    const TListItems& rows = *FView.Items();
    const auto at = [&](int i) -> const TTagRecord* {
        return i >= 0 && i < rows.Count() ? FStore.Find(rows.Item(i)) : nullptr;
    };
    return AutoGainMode(shuffled, FStore, at(index), at(index - 1), at(index + 1));
}

void TPlaylistTags::SetColumnShown(TTagField field, bool shown) {
    FItems[static_cast<std::size_t>(field)]->setChecked(shown);
    FShown.clear();
    for (std::size_t i = 0; i < Fields.size(); ++i)
        if (FItems[i]->isChecked())
            FShown.push_back(static_cast<TTagField>(i));
    StoreColumns();
    ApplyColumns();
}

void TPlaylistTags::StoreColumns() {
    QStringList keys;
    for (const TTagField field : FShown)
        keys << QString::fromLatin1(Fields[static_cast<std::size_t>(field)].Key);
    FSettings.SetValue(OwnKeys::TagColumns, keys.join(QLatin1Char(',')));
}

// Off, the playlist has exactly the two columns the window gave it; on, the tag columns go
// between them, numbers aligned right.
void TPlaylistTags::ApplyColumns() {
    TListItems& rows = *FView.Items();
    FSortColumn = -1;
    if (FShown.empty()) {
        rows.SetColumnText(nullptr);
        rows.SetColumnAlignments({});
        FView.SetColumns({{FilesTitle, FilesWidth}, {PathsTitle, PathsWidth}});
        FView.SetColumnClick(false);
        return;
    }
    std::vector<std::pair<QString, int>> columns{{FilesTitle, FilesWidth}};
    std::vector<Qt::Alignment> alignments{Qt::AlignLeft};
    for (const TTagField field : FShown) {
        const TFieldEntry& entry = Fields[static_cast<std::size_t>(field)];
        columns.emplace_back(tr(entry.Title), entry.Width);
        alignments.push_back(TagFieldIsNumber(field) ? Qt::AlignRight : Qt::AlignLeft);
    }
    columns.emplace_back(PathsTitle, PathsWidth);
    alignments.push_back(Qt::AlignLeft);
    rows.SetColumnText(
        [this](const TListItem& row, int column) -> TRowText { return ColumnText(row, column); });
    FView.SetColumns(columns);
    rows.SetColumnAlignments(std::move(alignments));
    FView.SetColumnClick(true);
}

TRowText TPlaylistTags::ColumnText(const TListItem& row, int column) const {
    if (column <= 0)
        return row.Caption();
    const auto tag = static_cast<std::size_t>(column - 1);
    if (tag >= FShown.size())
        return row.SubItem(0);
    const TTagRecord* record = FStore.Find(&row);
    // The view turns the text into its own at once, so one text serves every call.
    FScratch = record ? FStore.ShownText(*record, FShown[tag]) : std::string();
    return FScratch;
}

void TPlaylistTags::SortByColumn(int column) {
    if (FShown.empty() || column < 0 || column > static_cast<int>(FShown.size()) + 1)
        return;
    FSortDescending = column == FSortColumn && !FSortDescending;
    FSortColumn = column;
    TListItems& rows = *FView.Items();
    std::vector<TTagSortValue> values;
    values.reserve(static_cast<std::size_t>(rows.Count()));
    const auto tag = static_cast<std::size_t>(column - 1);
    rows.ForEachRow(0, rows.Count() - 1, [&](const TListItem& row) {
        if (column == 0 || tag >= FShown.size()) {
            const TRowText text = column == 0 ? row.Caption() : row.SubItem(0);
            values.push_back({!text.empty(), 0, text});
        } else {
            values.push_back(TagSortValueOf(FStore, FStore.Find(&row), FShown[tag]));
        }
    });
    rows.Reorder(TagSortOrder(values, FSortDescending));
}

void TPlaylistTags::PlanScan() {
    // A new plan replaces the queue: every row whose tags are not known is planned again, in
    // the order of the rows in view now.
    FPending.Clear();
    FPlanning = true;
    FPlanReplaces = true;
    FPlanStep = 0;
    FPlanFirst = -1;
    FWorkTimer->start();
}

void TPlaylistTags::Work() {
    QElapsedTimer clock;
    clock.start();
    // Planning and taking results share a turn's budget, the plan at most half of it while
    // results wait, so neither holds the other up and the turn stays short.
    if (FPlanning)
        ContinuePlan(clock, FScanner->Idle() ? TurnBudgetNs : TurnBudgetNs / 2);
    const bool more = TakeResults(clock);
    if (FPlanning || more)
        FWorkTimer->start();
}

// Step 0 is the first row in view; then one below, one above, and so on outward.
void TPlaylistTags::ContinuePlan(const QElapsedTimer& clock, qint64 budgetNs) {
    const TListItems& rows = *FView.Items();
    const std::int64_t count = rows.Count();
    // Where the view is, asked once its rows are laid out for painting, not while they come.
    if (FPlanFirst < 0) {
        FPlanFirst = 0;
        if (QAbstractItemView* shown = FView.CurrentView()) {
            const QModelIndex top = shown->indexAt(QPoint(1, 1));
            if (top.isValid())
                FPlanFirst = top.row();
        }
        FPlanFirst = std::clamp(FPlanFirst, 0, std::max(0, rows.Count() - 1));
        FPending.Reserve(static_cast<std::size_t>(rows.Count()));
    }
    const std::int64_t steps = 2 * std::max<std::int64_t>(FPlanFirst, count - FPlanFirst) + 1;
    std::vector<TTagJob> jobs;
    while (FPlanStep < steps) {
        const std::int64_t step = FPlanStep++;
        const std::int64_t index = step % 2 ? FPlanFirst + (step + 1) / 2 : FPlanFirst - step / 2;
        if (index >= 0 && index < count) {
            const TListItem* row = rows.Item(static_cast<int>(index));
            bool made = false;
            if (!FStore.Find(row)) {
                FPending.Put(row->Serial(), &made) = row;
                if (made)
                    jobs.push_back({row->Serial(), row->SubItem(0)});
            }
        }
        if ((FPlanStep & 1023) == 0 && clock.nsecsElapsed() >= budgetNs)
            break;
    }
    if (FPlanReplaces)
        FScanner->Scan(std::move(jobs));
    else if (!jobs.empty())
        FScanner->Append(std::move(jobs));
    FPlanReplaces = false;
    if (FPlanStep < steps)
        return;
    FPlanning = false;
    if (FPending.Size() == 0)
        Q_EMIT TagsArrived();
}

bool TPlaylistTags::TakeResults(const QElapsedTimer& clock) {
    bool changed = false;
    bool more = false;
    for (;;) {
        std::vector<TTagResult> results = FScanner->Take(TakeSlice);
        FStore.Reserve(FStore.Size() + results.size());
        for (TTagResult& result : results) {
            const TListItem* const* pending = FPending.Find(result.Id);
            if (!pending)
                continue;
            const TListItem* row = *pending;
            FPending.Take(result.Id);
            if (const TTagRecord* old = FStore.Find(row)) {
                FTotalMs -= old->LengthMs;
            }
            // An unreadable file is known to have nothing, so it is not read again and again.
            if (result.Tags) {
                FStore.Set(row, *result.Tags);
                FTotalMs += result.Tags->LengthMs;
            } else {
                FStore.Set(row, TTagText());
            }
            changed = true;
        }
        const bool last = results.size() < TakeSlice;
        FScanner->Recycle(std::move(results));
        if (last)
            break;
        if (clock.nsecsElapsed() >= TurnBudgetNs) {
            more = true;
            break;
        }
    }
    const bool done = FPending.Size() == 0 && !FPlanning;
    // A finished scan keeps nothing for the rows it waited for.
    if (done)
        FPending.Clear();
    FRepaintDue = FRepaintDue || changed;
    if (FRepaintDue) {
        if (done || !FRepainted.isValid() || FRepainted.elapsed() >= RepaintInterval)
            Repaint();
        else if (!FRepaintTimer->isActive())
            FRepaintTimer->start(static_cast<int>(RepaintInterval - FRepainted.elapsed()));
    }
    if (changed)
        Q_EMIT TagsArrived();
    return more;
}

void TPlaylistTags::Repaint() {
    FRepaintTimer->stop();
    FRepaintDue = false;
    FRepainted.start();
    if (!FShown.empty())
        FView.CurrentView()->viewport()->update();
}

void TPlaylistTags::ForgetAll() {
    FPending.Clear();
    FStore.Clear();
    FTotalMs = 0;
}

void TPlaylistTags::Forget(const TListItem* row) {
    FPending.Take(row->Serial());
    if (const TTagRecord* old = FStore.Find(row)) {
        FTotalMs -= old->LengthMs;
        FStore.Forget(row);
    }
}
