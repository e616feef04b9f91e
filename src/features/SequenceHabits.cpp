// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/SequenceHabits.h"

#include "core/formats/OwnSettings.h"
#include "core/rows/TListItems.h"
#include "features/OwnSwitch.h"

#include <QAction>
#include <QMenu>

// Keeps two habits that bend the order of play: a one-shot stop at the end of the playing entry,
// and a way back through the rows that played. The player's side must report each successful open
// to EntryOpened and ask TakeEnd at an entry's end before it opens another, since an open disarms
// the stop.
TStopAfterEntry::TStopAfterEntry(QMenu& menu, QAction* before) {
    FItem = new QAction(tr("Stop After This Entry"), &menu);
    FItem->setCheckable(true);
    menu.insertAction(before, FItem);
    connect(FItem, &QAction::toggled, this, &TStopAfterEntry::OnArmedChange);
}

TStopAfterEntry::~TStopAfterEntry() = default;

bool TStopAfterEntry::Armed() const {
    return FItem->isChecked();
}

void TStopAfterEntry::Disarm() {
    FItem->setChecked(false);
}

void TStopAfterEntry::EntryOpened() {
    Disarm();
}

bool TStopAfterEntry::TakeEnd() {
    // Read first, because Disarm unchecks the item that holds the answer.
    const bool armed = Armed();
    Disarm();
    return armed;
}

TShuffleHistory::TShuffleHistory(const TListItems& rows, TOwnSettings& settings) : FRows(rows) {
    FItem = NewOwnSwitch(settings, OwnKeys::ShuffleHistory,
                         tr("Previous while shuffled goes back through what played"), this);
    // Switched on again, the history starts empty and does not lead back past the gap.
    connect(FItem, &QAction::toggled, this, [this](bool on) {
        if (!on)
            FHistory.Clear();
    });
    connect(&FRows, &TListItems::OnDeletions, this, [this](const std::vector<TListItem*>& gone) {
        for (const TListItem* row : gone)
            FHistory.Forget(row->Serial());
    });
}

TShuffleHistory::~TShuffleHistory() = default;

void TShuffleHistory::EntryOpened(const TListItem* row) {
    if (row && FItem->isChecked())
        FHistory.Played(row->Serial());
}

const TListItem* TShuffleHistory::StepBack() {
    if (!FItem->isChecked())
        return nullptr;
    const std::optional<std::uint64_t> serial = FHistory.StepBack();
    if (!serial)
        return nullptr;
    // The history holds serials, not indexes, so the row is found wherever it has moved to.
    for (int i = 0; i < FRows.Count(); ++i)
        if (FRows.Item(i)->Serial() == *serial)
            return FRows.Item(i);
    return nullptr;
}
