// SPDX-License-Identifier: GPL-3.0-or-later
// Which entry plays next or before, in order or shuffled, with or without looping; the three
// mode toggles and their lamps; and the preview clock that ends each entry early.
#include "app/MPlay.h"

#include "core/media/TMediaPlayer.h"
#include "core/rules/SequencingRules.h"
#include "features/GaplessHint.h"
#include "features/SequenceHabits.h"
#include "fileviews/FileListView.h"
#include "platform/app/GuardedConnect.h"
#include "platform/widgets/TAMAdvLed.h"
#include "platform/widgets/ToolbarButton97.h"

#include <QAction>
#include <QDateTime>
#include <QEvent>
#include <QLineEdit>
#include <QStyle>

namespace {

// The time of day in milliseconds, UTC: what each shuffled Next seeds the draw with.
std::uint32_t TimeOfDaySeed() {
    // At most 86,399,999, so the cast to 32 bits loses nothing.
    return static_cast<std::uint32_t>(
        QDateTime::currentDateTimeUtc().time().msecsSinceStartOfDay());
}

} // namespace

namespace {

// The playlist's rows as the sequencing rules read them.
class TRowsState final : public TPlaylistState {
public:
    // Keeps a reference, not a copy: each answer reflects the list at the time of the call, and
    // the items must outlive this object.
    explicit TRowsState(const TListItems& items) : FItems(items) {}
    int Count() const override { return FItems.Count(); }
    // As in the other row lookups here, -1 stands for no such row.
    int Focused() const override { return FItems.Focused() ? FItems.Focused()->Index() : -1; }
    int FirstSelected() const override {
        const TListItem* first = FItems.FirstSelected();
        return first ? first->Index() : -1;
    }
    int NextSelected(int row) const override {
        // The number of selected rows up to and including row is also the zero-based place of the
        // next one. With rows 1, 4 and 6 selected and row 4 given, two lie before row 5, so place
        // 2 is row 6.
        const TListItem* next = FItems.NthSelected(FItems.SelectedBefore(row + 1));
        return next ? next->Index() : -1;
    }
    bool Selected(int row) const override { return FItems.Item(row)->Selected(); }
    int SelCount() const override { return FItems.SelCount(); }
    int NthSelected(int k) const override {
        const TListItem* row = FItems.NthSelected(k);
        return row ? row->Index() : -1;
    }

private:
    const TListItems& FItems;
};

} // namespace

TSequenceModes TKestrova::Modes() const {
    return {ShuffleOn, LoopOn};
}

// Carries out a step in a fixed order: selection, focus, then play. The step holds row indices, so
// it must be applied to the same list it was worked out from.
void TKestrova::ApplyStep(const TSequenceStep& step) {
    TListItems& items = *FileList->Items();
    if (step.SelectAll)
        items.SelectAll();
    // Single changes come after SelectAll, which would otherwise select again a row the step has
    // just deselected.
    for (const TSequenceStep::TSelect& change : step.Changes)
        items.Item(change.Row)->SetSelected(change.Selected);
    // A negative Focus together with MoveFocus clears the focus; without MoveFocus the focus stays
    // where it is.
    if (step.MoveFocus)
        items.SetFocused(step.Focus >= 0 ? items.Item(step.Focus) : nullptr);
    // A negative Play leaves the player alone, so a step may change only selection and focus.
    if (step.Play >= 0)
        PlayRow(*items.Item(step.Play));
}

void TKestrova::NextSClick() {
    // The step drawn ahead for the gapless hint is the one taken while it still fits.
    const std::optional<TSequenceStep> planned = FGaplessHint->TakePlannedNext();
    // Drawing again when a step was planned could choose a different row in shuffled play from the
    // one the hint was given.
    ApplyStep(planned ? *planned : DrawNextStep());
}

TSequenceStep TKestrova::DrawNextStep() {
    // Only shuffled play reseeds; in order the generator is passed along in whatever state it has.
    if (ShuffleOn)
        FShuffleDraw.Reseed(TimeOfDaySeed());
    // The temporary row view lives until NextStep returns, which is as long as its reference to
    // the items is needed.
    return NextStep(TRowsState(*FileList->Items()), Modes(), FShuffleDraw);
}

void TKestrova::PrevSClick() {
    // Going back through what played, when chosen, until nothing played before.
    if (ShuffleOn) {
        // A null row means the history has nothing further back, and control falls through to
        // PrevStep below.
        if (const TListItem* row = ShuffleHistory->StepBack()) {
            TSequenceStep back;
            back.MoveFocus = true;
            // Focus and play go to the same row, and no single selection changes are added to this
            // step.
            back.Focus = back.Play = row->Index();
            ApplyStep(back);
            return;
        }
    }
    // Reached in order, or when shuffled with no history left. Unlike DrawNextStep this does not
    // reseed, so a draw made here carries on from the generator's present state.
    ApplyStep(PrevStep(TRowsState(*FileList->Items()), Modes(), FShuffleDraw));
}

void TKestrova::NextSong1Click() {
    NextSClick();
}

void TKestrova::NextClick() {
    NextSClick();
}

void TKestrova::PrevSong1Click() {
    PrevSClick();
}

void TKestrova::SkipClick() {
    PrevSClick();
}

void TKestrova::ShuffleClick() {
    // Turning shuffle on selects every row and turning it off clears the selection. In both
    // branches the selection changes while ShuffleOn is false, so code that reacts to the
    // selection sees shuffle as off.
    if (ShuffleOn) {
        ShuffleOn = false;
        FileList->Items()->ClearSelection();
    } else {
        FileList->Items()->SelectAll();
        ShuffleOn = true;
    }
    Shuffle1->setChecked(ShuffleOn);
    Shuffle2->setChecked(ShuffleOn);
    // The lamp comes last: its state change also runs ApplyReplayGain, which reads ShuffleOn and
    // needs the new value.
    LedS->SetLit(ShuffleOn);
}

// A checkable action has flipped its own mark before it reports the trigger, so the mark is set
// again from ShuffleOn, which decides.
void TKestrova::Shuffle1Click() {
    ShuffleClick();
    Shuffle1->setChecked(ShuffleOn);
}

void TKestrova::Shuffle2Click() {
    Shuffle1Click();
    Shuffle2->setChecked(Shuffle1->isChecked());
}

void TKestrova::TBLoopClick() {
    // LoopOn is the state that Modes passes to the sequencing rules; both menu marks and the lamp
    // are copied from it.
    LoopOn = !LoopOn;
    Loop1->setChecked(LoopOn);
    LoopN->setChecked(LoopOn);
    LedL->SetLit(LoopN->isChecked());
}

void TKestrova::LoopNClick() {
    TBLoopClick();
}

void TKestrova::Loop1Click() {
    LoopNClick();
    Loop1->setChecked(LoopN->isChecked());
}

// The preview length wears the window colour while it can be edited, the button face while not.
void TKestrova::ColourPMLen(bool active) {
    QPalette palette = PMLen->palette();
    palette.setColor(QPalette::Base, active
                                         ? PMLen->style()->standardPalette().color(QPalette::Base)
                                         : palette.color(QPalette::Button));
    PMLen->setPalette(palette);
}

// Switches the preview on or off. The enabled state of PMLen matters beyond its looks:
// PreviewClock tests that, not PreviewOn, to decide whether to count.
void TKestrova::TBPlayModeClick() {
    if (PreviewOn) {
        PreviewOn = false;
        PMLen->setEnabled(false);
        PreviewN->setChecked(false);
        ColourPMLen(false);
    } else {
        PreviewOn = true;
        PMLen->setEnabled(true);
        PreviewN->setChecked(true);
        // Counting starts afresh, so ticks left from an earlier preview do not shorten this one.
        PreviewTicks = 0;
        ColourPMLen(true);
    }
    Preview1->setChecked(PMLen->isEnabled());
    PreviewN->setChecked(PMLen->isEnabled());
    LedP->SetLit(PreviewN->isChecked());
}

void TKestrova::PreviewNClick() {
    TBPlayModeClick();
}

void TKestrova::Preview1Click() {
    PreviewNClick();
    Preview1->setChecked(PreviewN->isChecked());
}

// The three lamp handlers each copy one lamp to its twin, so code that changes a mode sets only
// the first lamp.
void TKestrova::LedSLedStateChanged() {
    AMAdvLed1->SetLit(LedS->Lit());
}

void TKestrova::LedLLedStateChanged() {
    AMAdvLed2->SetLit(LedL->Lit());
}

void TKestrova::LedPLedStateChanged() {
    AMAdvLed3->SetLit(LedP->Lit());
}

// A new length takes effect at once: the entry stops, and Play resumes it with its ticks kept.
void TKestrova::PMLenChange() {
    if (MediaPlayer1->Mode() == mpPlaying)
        MediaPlayer1->Stop();
}

void TKestrova::PMLenClick() {
    PMLenChange();
}

// Called from TimerTimer, so the preview is measured in ticks rather than in clock time. Ticks are
// counted only while an entry plays, which is why a pause does not use up the preview.
void TKestrova::PreviewClock() {
    if (!PMLen->isEnabled() || MediaPlayer1->Mode() != mpPlaying)
        return;
    // An emptied field gets the default length, so PreviewOver has a text to compare the ticks
    // with.
    if (PMLen->text().isEmpty())
        PMLen->setText(QString::fromLatin1(DefaultPreviewLength));
    ++PreviewTicks;
    if (!PreviewOver(PMLen->text().toStdString(), PreviewTicks))
        return;
    // If the step leaves no row selected, the player is stopped, unless it is not ready and so has
    // nothing to stop.
    NextSClick();
    if (!FileList->Items()->FirstSelected() && MediaPlayer1->Mode() != mpNotReady)
        MediaPlayer1->Stop();
    // Cleared after the step so that the next entry gets its whole preview.
    PreviewTicks = 0;
}

// A click into the preview length has no signal of its own.
bool TKestrova::eventFilter(QObject* watched, QEvent* event) {
    // The press is still passed on below, so the field takes the click as usual and the text
    // cursor moves.
    if (watched == PMLen && event->type() == QEvent::MouseButtonPress)
        Guarded([this] { PMLenClick(); });
    return QMainWindow::eventFilter(watched, event);
}

// Buttons and menu items are tied to clicked and triggered, which setChecked does not emit. The
// handlers can therefore update each other's marks without calling themselves again.
void TKestrova::ConnectSequencing() {
    On(NextS, &QToolButton::clicked, this, &TKestrova::NextSClick);
    On(PrevS, &QToolButton::clicked, this, &TKestrova::PrevSClick);
    On(NextSong1, &QAction::triggered, this, &TKestrova::NextSong1Click);
    On(Next, &QAction::triggered, this, &TKestrova::NextClick);
    On(PrevSong1, &QAction::triggered, this, &TKestrova::PrevSong1Click);
    On(Skip, &QAction::triggered, this, &TKestrova::SkipClick);
    On(Shuffle, &QToolButton::clicked, this, &TKestrova::ShuffleClick);
    On(Shuffle1, &QAction::triggered, this, &TKestrova::Shuffle1Click);
    On(Shuffle2, &QAction::triggered, this, &TKestrova::Shuffle2Click);
    On(TBLoop, &QToolButton::clicked, this, &TKestrova::TBLoopClick);
    On(LoopN, &QAction::triggered, this, &TKestrova::LoopNClick);
    On(Loop1, &QAction::triggered, this, &TKestrova::Loop1Click);
    On(TBPlayMode, &QToolButton::clicked, this, &TKestrova::TBPlayModeClick);
    On(PreviewN, &QAction::triggered, this, &TKestrova::PreviewNClick);
    On(Preview1, &QAction::triggered, this, &TKestrova::Preview1Click);
    On(LedS, &TAMAdvLed::OnStateChanged, this, &TKestrova::LedSLedStateChanged);
    On(LedL, &TAMAdvLed::OnStateChanged, this, &TKestrova::LedLLedStateChanged);
    On(LedP, &TAMAdvLed::OnStateChanged, this, &TKestrova::LedPLedStateChanged);
    On(PMLen, &QLineEdit::textChanged, this, &TKestrova::PMLenChange);
}
