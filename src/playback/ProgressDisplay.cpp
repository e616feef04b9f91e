// SPDX-License-Identifier: GPL-3.0-or-later
// How far the playing entry has got: the track bar, the percentage display and the tray
// tooltip, refreshed every timer tick, and moving within the entry with the thumb.
#include "app/MPlay.h"

#include "core/media/TMediaPlayer.h"
#include "core/rules/Progress.h"
#include "features/LongWork.h"
#include "platform/app/GuardedConnect.h"
#include "platform/widgets/TLCDLabel.h"
#include "platform/widgets/TTrackBar.h"
#include "platform/widgets/TTrayIcon.h"

#include <QTimer>

void TKestrova::TimerTimer(QObject* sender) {
    // While a long load or add fills the list the tray shows its progress; the entry's own
    // progress and the preview clock go on.
    const bool tray = !TLongWork::Running();
    if (sender == nullptr || MediaPlayer1->Mode() == mpPlaying) {
        const int position = MediaPlayer1->Position();
        TrackBar->SetPosition(position);
        const int length = MediaPlayer1->Length();
        if (length < 1) {
            // Without a length there is no percentage, and no preview clock either.
            LCDLabel1->SetCaption(QStringLiteral("   "));
            if (tray)
                TrayIcon->SetToolTip(QString::fromStdString(NowPlaying));
            TrackBar->setToolTip(QString::fromStdString(ClockText(position)));
            return;
        }
        const std::string shown = PercentText(position, length, ShowRemaining);
        LCDLabel1->SetCaption(QString::fromStdString(shown));
        // The time goes after the texts the percentage gives, so a cut takes it first.
        const std::string times = ElapsedText(position, length);
        if (tray)
            TrayIcon->SetToolTip(QString::fromStdString(
                ProgressToolTip(NowPlaying, shown, ShowRemaining) + "  " + times));
        TrackBar->setToolTip(QString::fromStdString(times));
    }
    PreviewClock();
}

void TKestrova::TrackBarChange() {
    const TMPModes mode = MediaPlayer1->Mode();
    if (mode != mpPlaying && mode != mpStopped)
        return;
    const bool wasPlaying = mode == mpPlaying;
    MediaPlayer1->SetPosition(TrackBar->Position());
    TimerTimer(nullptr);
    if (wasPlaying)
        MediaPlayer1->Play();
}

void TKestrova::LCDLabel1Click() {
    ShowRemaining = !ShowRemaining;
    LCDLabel1->SetHint(ShowRemaining ? tr("Percentage Remaining") : tr("Percentage Played"));
}

void TKestrova::ConnectProgress() {
    connect(Timer, &QTimer::timeout, this, [this] { Guarded([this] { TimerTimer(Timer); }); });
    On(TrackBar, &TTrackBar::OnChange, this, &TKestrova::TrackBarChange);
    TrackBar->SetPointerText(
        [](int ms) { return tr("Go to %1").arg(QString::fromStdString(ClockText(ms))); });
    On(LCDLabel1, &TLCDLabel::OnClick, this, &TKestrova::LCDLabel1Click);
}
