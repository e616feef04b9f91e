// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/TVolumeControl.h"

#include "platform/widgets/Glyphs.h"

#include <QHBoxLayout>
#include <QScopedValueRollback>
#include <QSlider>
#include <QToolButton>
#include <QWheelEvent>

// Joins a mute button and a slider into one control whose level lives in the slider and whose mute
// lives in FMuted. Changes of either redraw the icon and tooltips through ShowState. Slider moves
// are reported by the valueChanged handler unless FQuiet is raised; wheel turns over any part go
// through Wheel, which sets the level silently and then reports it itself.
TVolumeControl::TVolumeControl(QWidget* parent)
    : QWidget(parent), FMute(new QToolButton(this)), FSlider(new QSlider(Qt::Horizontal, this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    FMute->setAutoRaise(true);
    FMute->setFixedSize(21, 21);
    FMute->setIconSize({16, 16});
    FSlider->setRange(0, 100);
    FSlider->setValue(100);
    FSlider->setSingleStep(WheelStep);
    FSlider->setPageStep(20);
    FSlider->setFocusPolicy(Qt::NoFocus);
    // Names that stay whatever the tooltips say of the level and the mute.
    FMute->setAccessibleName(tr("Mute"));
    FSlider->setAccessibleName(tr("Volume"));
    row->addWidget(FMute);
    row->addWidget(FSlider, 1);
    // The filter sees a part's wheel events before the part does.
    for (QWidget* part : {static_cast<QWidget*>(FMute), static_cast<QWidget*>(FSlider)})
        part->installEventFilter(this);
    connect(FSlider, &QSlider::valueChanged, this, [this](int volume) {
        ShowState();
        if (!FQuiet)
            Q_EMIT OnVolumeChange(volume);
    });
    connect(FMute, &QToolButton::clicked, this, [this] {
        // The state changes before the signal, so a handler that asks Muted gets the new answer.
        SetMuted(!FMuted);
        Q_EMIT OnMuteChange(FMuted);
    });
    // The slider got its 100 before the handler was connected, so the first icon and tooltips are
    // made here.
    ShowState();
}

int TVolumeControl::Volume() const {
    return FSlider->value();
}

void TVolumeControl::SetVolume(int volume) {
    // Holds back only the signal; the handler still runs ShowState, so the icon follows the new
    // level.
    QScopedValueRollback quiet(FQuiet, true);
    FSlider->setValue(std::clamp(volume, 0, 100));
}

void TVolumeControl::SetMuted(bool muted) {
    // The slider keeps its level while muted, so unmuting shows the same volume again.
    FMuted = muted;
    ShowState();
}

void TVolumeControl::ShowState() {
    const int volume = FSlider->value();
    // Level 0 shows the muted glyph even when FMuted is false. Otherwise 1 to 33 is low, 34 to 66
    // medium and 67 up high.
    const char* glyph = FMuted        ? "audio-volume-muted"
                        : volume == 0 ? "audio-volume-muted"
                        : volume < 34 ? "audio-volume-low"
                        : volume < 67 ? "audio-volume-medium"
                                      : "audio-volume-high";
    FMute->setIcon(
        ThemeGlyph(glyph, FMuted ? QStyle::SP_MediaVolumeMuted : QStyle::SP_MediaVolume));
    const QString level = tr("Volume %1%").arg(volume);
    setToolTip(FMuted ? level + QStringLiteral(" (Muted)") : level);
    FSlider->setToolTip(toolTip());
    FMute->setToolTip(FMuted ? tr("Unmute") : tr("Mute"));
}

void TVolumeControl::Wheel(QWheelEvent* event) {
    // A wheel's notch is 120; touchpads send smaller parts of one.
    FWheelRest += event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    // Turns of 50, 50 and 50 add up to 150: one notch, with 30 kept for the next event. Both
    // operations round towards zero, so -50 gives no notch and stays -50.
    const int notches = FWheelRest / 120;
    FWheelRest %= 120;
    event->accept();
    if (notches == 0)
        return;
    const int before = Volume();
    SetVolume(before + notches * WheelStep);
    // The clamp may swallow a turn: from 98 one notch up reports 100, and from 100 nothing is
    // reported.
    if (Volume() != before)
        Q_EMIT OnVolumeChange(Volume());
}

void TVolumeControl::wheelEvent(QWheelEvent* event) {
    Wheel(event);
}

// The slider's own wheel moves by its steps times the desktop's scroll lines; the control's
// wheel is the same over the slider and the button.
bool TVolumeControl::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel && (watched == FSlider || watched == FMute)) {
        Wheel(static_cast<QWheelEvent*>(event));
        // Stops the slider from moving a second time by its own wheel handling.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
