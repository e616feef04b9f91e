// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/rules/SequencingRules.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QAction;
class QMenu;
class QTimer;
class TListItems;
class TMediaPlayer;
class TOwnSettings;

// What the hint reads of the sequencing it plans for; the owner answers each from its own state.
struct TNextStepSource {
    // The step Next would apply now, shuffle's draw made now: every call is a new draw.
    std::function<TSequenceStep()> DrawNextStep;
    // The modes Next reads now.
    std::function<TSequenceModes()> Modes;
    // Whether preview is on: an entry then ends by a stop, never at its end.
    std::function<bool()> PreviewOn;
};

// Gapless changes: the device is told ahead which file Next will open at the end of the open
// entry, so it can run into it without a gap. The hint comes from the same choice Next makes;
// shuffled, the draw is made when the hint is given and that very step is what Next applies,
// for as long as neither the rows nor a mode changed since. GUI thread only.
class TGaplessHint : public QObject {
    Q_OBJECT
public:
    // Adds the checkable Gapless item at the end of sequence, sets it and the device's switch
    // from the own settings, and watches rows for changes. Every argument outlives the hint.
    TGaplessHint(TMediaPlayer& player, TOwnSettings& settings, QMenu& sequence,
                 const TListItems& rows, TNextStepSource source);
    ~TGaplessHint() override;

    // The menu item that switches gapless changes; triggering it stores the switch and gives
    // (or withdraws) the hint at once.
    QAction& Item() const { return *FItem; }

    // To be called after each successful open: the device forgot its hint, so the one of the
    // entry after it is given now, and checked again once the event loop has finished the turn
    // (the handler that opened the entry may still change a mode).
    void EntryOpened();
    // To be called when a mode Next reads changed: the step drawn for the hint is void from now
    // on, and the hint is drawn again once the event loop has finished the turn.
    void ModesChanged();
    // The step drawn for the hint while it still fits, once: nullopt when none was drawn or the
    // rows or a mode changed since. Next applies it instead of a draw of its own.
    std::optional<TSequenceStep> TakePlannedNext();

private:
    struct TPlannedNext {
        TSequenceStep Step;
        std::uint64_t Generation = 0;
        TSequenceModes Modes;
        int Count = 0;
    };

    void ItemClick();
    void Changed();
    // Hands the device the path Next would open at the end of the open entry, or none.
    void GiveNextHint();
    // Whether the step drawn for the hint still fits: neither the rows nor a mode changed.
    bool PlanFits() const;

    TMediaPlayer& FPlayer;
    TOwnSettings& FSettings;
    const TListItems& FRows;
    TNextStepSource FSource;
    QAction* FItem = nullptr;
    std::optional<TPlannedNext> FPlannedNext;
    // Counts the changes of the rows and the modes, so a drawn step is known to still fit.
    std::uint64_t FGeneration = 0;
    // The hint the device holds since the last open, when one was given.
    std::optional<std::string> FGivenHint;
    QTimer* FRefresh = nullptr;
};
