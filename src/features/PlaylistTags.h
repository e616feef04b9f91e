// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/media/MediaDevice.h"
#include "core/tags/FlatKeyMap.h"
#include "core/tags/TagRecord.h"
#include "platform/tags/TagReader.h"

#include <QElapsedTimer>
#include <QObject>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class QAction;
class QMenu;
class QTimer;
class TFileView;
class TListItem;
class TRowText;
class TOwnSettings;
class TTagCache;
class TTagScanner;

// The playlist's tags: read on worker threads (TTagScanner) from the rows in view outward, by way
// of the tag cache, and taken in by the GUI thread in batches a few milliseconds long. They feed
// the optional tag columns of the detailed style (View > Tag Columns, kept in the own settings,
// all off at first), which are resizable and sort the rows by value at a click on a header, and
// whoever asks for a row's tags (the bus, ReplayGain, a search). Tags never change a caption or
// anything saved. GUI thread only.
class TPlaylistTags : public QObject {
    Q_OBJECT
public:
    // The playlist view and its rows, the own settings and the View menu, at whose end the
    // items go; cacheFile is where the tag cache lives (empty: none is kept); read reads one
    // file; workers read at once (0: as suits the machine). Every argument outlives this.
    TPlaylistTags(TFileView& view, TOwnSettings& settings, QMenu& viewMenu, std::string cacheFile,
                  TTagReadFunction read = ReadTags, int workers = 0);
    ~TPlaylistTags() override;

    // The tags known of a row, or null while they are not (not yet read, or unreadable).
    const TTagRecord* TagsOf(const TListItem& row) const;
    // The same as plain texts.
    std::optional<TTagText> TextOf(const TListItem& row) const;
    // Where TagsOf's records keep their texts.
    const TTagStore& Store() const { return FStore; }

    // The row that plays now is read first, and read again when its file changed.
    void PlayingRow(const TListItem* row);
    // What ReplayGain's Auto mode plays the row at index with, by AutoGainMode.
    TReplayGainMode AutoGainModeAt(int index, bool shuffled) const;

    // The playlist's length as far as it is known, and whether every row's is.
    std::int64_t TotalLengthMs() const { return FTotalMs; }
    bool LengthsComplete() const;

    // The View menu's item of a column, checkable; and the columns shown, in field order.
    QAction& ColumnItem(TTagField field) const;
    std::vector<TTagField> ShownColumns() const { return FShown; }
    // Shows or hides a column as its item does (kept in the own settings).
    void SetColumnShown(TTagField field, bool shown);
    // Sorts the rows by the report column at view index column, as a click on its header does:
    // the same column again reverses the order.
    void SortByColumn(int column);

    // Whether nothing is left to read or to take in.
    bool Idle() const;

Q_SIGNALS:
    // Tags of some rows became known or changed.
    void TagsArrived();

private:
    void ColumnClick();
    void ApplyColumns();
    void StoreColumns();
    TRowText ColumnText(const TListItem& row, int column) const;
    // Queues the rows whose tags are not known, from the rows in view outward, a slice of them
    // per event-loop turn.
    void PlanScan();
    // One turn's work: a slice of the plan and the results that wait, within a budget.
    void Work();
    // Plans until clock reaches budgetNs.
    void ContinuePlan(const QElapsedTimer& clock, qint64 budgetNs);
    // Takes results in until none wait or clock reaches the turn's budget; whether more wait.
    bool TakeResults(const QElapsedTimer& clock);
    // Repaints the tag columns for the tags that came since the last time.
    void Repaint();
    void Forget(const TListItem* row);
    // Forgets the tags of every row, as when all of them go.
    void ForgetAll();

    TFileView& FView;
    TOwnSettings& FSettings;
    std::shared_ptr<TTagCache> FCache;
    std::unique_ptr<TTagScanner> FScanner;
    TTagStore FStore;
    std::array<QAction*, TagFieldCount> FItems{};
    std::vector<TTagField> FShown;
    // Rows handed to the scanner, by serial, until their result comes.
    TFlatKeyMap<const TListItem*> FPending;
    QTimer* FWorkTimer;
    // When the tag columns were last repainted for tags that came; while many come, the view is
    // repainted a few times a second, not at every batch.
    QElapsedTimer FRepainted;
    QTimer* FRepaintTimer;
    bool FRepaintDue = false;
    // Where the plan under way is: the row it starts from and how many steps it has made.
    int FPlanFirst = 0;
    std::int64_t FPlanStep = 0;
    bool FPlanning = false;
    bool FPlanReplaces = false;
    std::int64_t FTotalMs = 0;
    int FSortColumn = -1;
    bool FSortDescending = false;
    mutable std::string FScratch;
};
