// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/GaplessHint.h"

#include "core/formats/OwnSettings.h"
#include "core/media/TMediaPlayer.h"
#include "core/rows/TListItems.h"
#include "platform/app/GuardedConnect.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

#include <utility>

TGaplessHint::TGaplessHint(TMediaPlayer& player, TOwnSettings& settings, QMenu& sequence,
                           const TListItems& rows, TNextStepSource source)
    : FPlayer(player), FSettings(settings), FRows(rows), FSource(std::move(source)) {
    sequence.addSeparator();
    FItem = sequence.addAction(tr("Gapless"));
    FItem->setCheckable(true);
    FPlayer.SetGapless(FSettings.Value(OwnKeys::Gapless));
    FItem->setChecked(FPlayer.Gapless());
    On(FItem, &QAction::triggered, this, &TGaplessHint::ItemClick);

    // Every change of the rows or of a mode may change what Next chooses: the drawn step is void
    // from then on, and the hint is drawn again once the event loop has finished the turn, so a
    // burst of changes costs one draw.
    FRefresh = new QTimer(this);
    FRefresh->setSingleShot(true);
    FRefresh->setInterval(0);
    connect(FRefresh, &QTimer::timeout, this, [this] {
        if (!PlanFits())
            Guarded([this] { GiveNextHint(); });
    });
    connect(&FRows, &TListItems::OnChange, this, &TGaplessHint::Changed);
    connect(&FRows, &TListItems::OnSelectionChanged, this, &TGaplessHint::Changed);
    connect(&FRows, &TListItems::OnItemChanged, this, &TGaplessHint::Changed);
}

TGaplessHint::~TGaplessHint() = default;

void TGaplessHint::ItemClick() {
    const bool on = FItem->isChecked();
    FPlayer.SetGapless(on);
    FSettings.SetValue(OwnKeys::Gapless, on);
    // Switched off the device drops its hint; switched on it needs one again.
    FGivenHint.reset();
    GiveNextHint();
}

void TGaplessHint::EntryOpened() {
    // The device forgets its hint at every open.
    FGivenHint.reset();
    GiveNextHint();
    // The handler that opened the entry may still change a mode (a load forces loop on for its
    // start only); once it is over the hint is checked again, and drawn again only if void.
    FRefresh->start();
}

void TGaplessHint::ModesChanged() {
    Changed();
}

void TGaplessHint::Changed() {
    ++FGeneration;
    FRefresh->start();
}

bool TGaplessHint::PlanFits() const {
    const TSequenceModes modes = FSource.Modes();
    return FPlannedNext && !FRows.Updating() && FPlannedNext->Generation == FGeneration &&
           FPlannedNext->Count == FRows.Count() && FPlannedNext->Modes.Shuffle == modes.Shuffle &&
           FPlannedNext->Modes.Loop == modes.Loop;
}

std::optional<TSequenceStep> TGaplessHint::TakePlannedNext() {
    const bool fits = PlanFits();
    std::optional<TPlannedNext> plan = std::exchange(FPlannedNext, std::nullopt);
    if (!fits)
        return std::nullopt;
    return plan->Step;
}

void TGaplessHint::GiveNextHint() {
    FRefresh->stop();
    FPlannedNext.reset();
    std::string path;
    // In preview mode an entry ends by a stop, never at its end; nothing is worth queueing.
    if (!FSource.PreviewOn() && FPlayer.Gapless() && FPlayer.Mode() != mpNotReady &&
        !FRows.Updating()) {
        FPlannedNext =
            TPlannedNext{FSource.DrawNextStep(), FGeneration, FSource.Modes(), FRows.Count()};
        if (FPlannedNext->Step.Play >= 0)
            path = FRows.Item(FPlannedNext->Step.Play)->SubItem(0);
    }
    if (FGivenHint == path)
        return;
    FPlayer.SetNextHint(path);
    FGivenHint = path;
}
