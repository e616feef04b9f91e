// Which entry plays next or before, in order or shuffled, with or without looping; the three
// mode toggles and their lamps; and the preview clock that ends each entry early.
#include "app/MPlay.h"

#include "fileviews/FileListView.h"
#include "platform/Convert.h"
#include "platform/media/TMediaPlayer.h"
#include "platform/widgets/TAMAdvLed.h"

#include <QAction>
#include <QDateTime>
#include <QLineEdit>
#include <QStyle>

namespace {

// The time of day in milliseconds, UTC: what each shuffled Next seeds the draw with.
std::uint32_t TimeOfDaySeed() {
    return static_cast<std::uint32_t>(
        QDateTime::currentDateTimeUtc().time().msecsSinceStartOfDay());
}

} // namespace

// The focused row becomes one drawn among the selected ones, which counts it as played. Only the
// row finally drawn is focused: the rejected draws would each be a focus change nobody sees.
void TKestrova::DrawUnplayedRow() {
    TListItems& items = *FileList->Items();
    const int index =
        FShuffleDraw.Draw(items.Count(), [&items](int i) { return items.Item(i)->Selected(); });
    TListItem* row = items.Item(index);
    items.SetFocused(row);
    row->SetSelected(false);
    PlayRow(*row);
}

void TKestrova::NextSClick() {
    TListItems& items = *FileList->Items();
    if (items.Count() == 0)
        return;
    if (ShuffleOn) {
        if (!items.FirstSelected()) {
            if (!LoopOn)
                return;
            items.SelectAll();
        }
        FShuffleDraw.Reseed(TimeOfDaySeed());
        DrawUnplayedRow();
        return;
    }
    if (!items.FirstSelected()) {
        TListItem* first = items.Item(0);
        items.SetFocused(first);
        first->SetSelected(true);
        PlayRow(*first);
        return;
    }
    TListItem* focused = items.Focused();
    if (!focused) {
        focused = items.Item(0);
        items.SetFocused(focused);
    }
    focused->SetSelected(false);
    int next = focused->Index() + 1;
    if (next == items.Count()) {
        items.SetFocused(nullptr);
        if (!LoopOn)
            return;
        next = 0;
    }
    TListItem* row = items.Item(next);
    items.SetFocused(row);
    row->SetSelected(true);
    PlayRow(*items.FirstSelected());
}

void TKestrova::PrevSClick() {
    TListItems& items = *FileList->Items();
    if (ShuffleOn) {
        // There is no history: Previous draws another entry of the cycle, and none when it is over.
        if (items.FirstSelected())
            DrawUnplayedRow();
        return;
    }
    if (items.Count() == 0)
        return;
    if (!items.FirstSelected()) {
        items.SetFocused(items.Item(0));
        items.Item(0)->SetSelected(true);
    }
    TListItem* focused = items.Focused();
    if (!focused) {
        focused = items.Item(0);
        items.SetFocused(focused);
    }
    focused->SetSelected(false);
    const int previous = focused->Index() == 0 ? items.Count() - 1 : focused->Index() - 1;
    TListItem* row = items.Item(previous);
    items.SetFocused(row);
    row->SetSelected(true);
    PlayRow(*items.FirstSelected());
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
    if (ShuffleOn) {
        ShuffleOn = false;
        FileList->Items()->ClearSelection();
    } else {
        FileList->Items()->SelectAll();
        ShuffleOn = true;
    }
    Shuffle1->setChecked(ShuffleOn);
    Shuffle2->setChecked(ShuffleOn);
    LedS->SetLit(ShuffleOn);
}

void TKestrova::Shuffle1Click() {
    ShuffleClick();
    Shuffle1->setChecked(ShuffleOn);
}

void TKestrova::Shuffle2Click() {
    Shuffle1Click();
    Shuffle2->setChecked(Shuffle1->isChecked());
}

void TKestrova::TBLoopClick() {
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

void TKestrova::PreviewClock() {
    if (!PMLen->isEnabled() || MediaPlayer1->Mode() != mpPlaying)
        return;
    if (PMLen->text().isEmpty())
        PMLen->setText(QStringLiteral("5"));
    ++PreviewTicks;
    // In 64 bits: a length of more than 429 million seconds must not wrap into a short one.
    if (std::int64_t{StrToInt(PMLen->text().toStdString())} * 5 >= PreviewTicks)
        return;
    NextSClick();
    if (!FileList->Items()->FirstSelected() && MediaPlayer1->Mode() != mpNotReady)
        MediaPlayer1->Stop();
    PreviewTicks = 0;
}
