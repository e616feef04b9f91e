// Gapless changes: the device is told ahead which file Next will open at the end of the open
// entry, so it can run into it without a gap. The hint comes from the same choice Next makes;
// shuffled, the draw is made when the hint is given and that very step is what Next applies.
#include "app/MPlay.h"

#include "fileviews/FileListView.h"
#include "platform/app/GuardedConnect.h"
#include "platform/media/TMediaPlayer.h"
#include "platform/widgets/TAMAdvLed.h"
#include "storage/OwnSettings.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

void TKestrova::BuildGaplessItem(QMenu* sequence) {
    sequence->addSeparator();
    Gapless1 = sequence->addAction(QStringLiteral("Gapless"));
    Gapless1->setCheckable(true);
    Gapless1->setChecked(true);
}

void TKestrova::Gapless1Click() {
    const bool on = Gapless1->isChecked();
    MediaPlayer1->SetGapless(on);
    OwnSettings().SetValue(OwnKeys::Gapless, on);
    // Switched off the device drops its hint; switched on it needs one again.
    FGivenHint.reset();
    GiveNextHint();
}

bool TKestrova::PlanFits() const {
    const TListItems& items = *FileList->Items();
    const TSequenceModes modes = Modes();
    return FPlannedNext && !items.Updating() && FPlannedNext->Generation == FListGeneration &&
           FPlannedNext->Count == items.Count() && FPlannedNext->Modes.Shuffle == modes.Shuffle &&
           FPlannedNext->Modes.Loop == modes.Loop;
}

std::optional<TSequenceStep> TKestrova::TakePlannedNext() {
    const bool fits = PlanFits();
    std::optional<TPlannedNext> plan = std::exchange(FPlannedNext, std::nullopt);
    if (!fits)
        return std::nullopt;
    return plan->Step;
}

void TKestrova::GiveNextHint() {
    FHintRefresh->stop();
    FPlannedNext.reset();
    std::string path;
    // In preview mode an entry ends by a stop, never at its end; nothing is worth queueing.
    if (!PreviewOn && MediaPlayer1->Gapless() && MediaPlayer1->Mode() != mpNotReady &&
        !FileList->Items()->Updating()) {
        FPlannedNext =
            TPlannedNext{DrawNextStep(), FListGeneration, Modes(), FileList->Items()->Count()};
        if (FPlannedNext->Step.Play >= 0)
            path = FileList->Items()->Item(FPlannedNext->Step.Play)->SubItem(0);
    }
    if (FGivenHint == path)
        return;
    MediaPlayer1->SetNextHint(path);
    FGivenHint = path;
}

void TKestrova::ConnectGapless() {
    MediaPlayer1->SetGapless(OwnSettings().Value(OwnKeys::Gapless));
    Gapless1->setChecked(MediaPlayer1->Gapless());
    On(Gapless1, &QAction::triggered, this, &TKestrova::Gapless1Click);

    // Every change of the playlist or of a mode may change what Next chooses: the drawn step is
    // void from then on, and the hint is drawn again once the event loop has finished the turn.
    FHintRefresh = new QTimer(this);
    FHintRefresh->setSingleShot(true);
    FHintRefresh->setInterval(0);
    connect(FHintRefresh, &QTimer::timeout, this, [this] {
        if (!PlanFits())
            Guarded([this] { GiveNextHint(); });
    });
    const auto changed = [this] {
        ++FListGeneration;
        FHintRefresh->start();
    };
    TListItems* items = FileList->Items();
    connect(items, &TListItems::OnChange, this, changed);
    connect(items, &TListItems::OnSelectionChanged, this, changed);
    connect(items, &TListItems::OnItemChanged, this, changed);
    for (TAMAdvLed* lamp : {LedS, LedL, LedP})
        connect(lamp, &TAMAdvLed::OnStateChanged, this, changed);
}
