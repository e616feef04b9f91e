// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QSlider;
class QToolButton;

// A small volume control: a mute button and a slider from 0 to 100. The wheel over either
// moves the volume by WheelStep a notch. OnVolumeChange and OnMuteChange report the person's
// changes only; values set through SetVolume and SetMuted stay silent. GUI thread only.
class TVolumeControl : public QWidget {
    Q_OBJECT
public:
    static constexpr int WheelStep = 5;

    explicit TVolumeControl(QWidget* parent = nullptr);

    int Volume() const;
    // Kept between 0 and 100.
    void SetVolume(int volume);
    bool Muted() const { return FMuted; }
    void SetMuted(bool muted);

Q_SIGNALS:
    void OnVolumeChange(int volume);
    void OnMuteChange(bool muted);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // Turns the wheel's turn into whole notches, keeping the rest of a fine-grained one.
    void Wheel(QWheelEvent* event);
    void ShowState();

    QToolButton* FMute;
    QSlider* FSlider;
    bool FMuted = false;
    bool FQuiet = false;
    int FWheelRest = 0;
};
