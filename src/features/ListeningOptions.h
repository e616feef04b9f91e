// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/media/MediaDevice.h"

#include <QObject>

#include <functional>
#include <vector>

class QAction;
class QMenu;
class TMediaPlayer;
class TOwnSettings;
class TVolumeControl;

// How loud it plays: the volume control, its menu items and keys, mute, and the ReplayGain mode,
// each kept in the own settings. The device keeps all of it across every change of entry.
// GUI thread only.
class TListeningOptions : public QObject {
    Q_OBJECT
public:
    // Adds Volume Up (Ctrl++), Volume Down (Ctrl+-), each by the own settings' step, Mute (Ctrl+M)
    // and the ReplayGain submenu at the end of sequence, sets the control, the device's volume and
    // the chosen mode from the own settings and hands the device its ReplayGain. shuffled says
    // whether the order is shuffled now, which Auto follows. Every argument outlives the options.
    TListeningOptions(TMediaPlayer& player, TOwnSettings& settings, QMenu& sequence,
                      TVolumeControl& control, std::function<bool()> shuffled);
    ~TListeningOptions() override;

    // The menu items, which trigger as the person's commands.
    QAction& VolumeUpItem() const { return *FVolumeUp; }
    QAction& VolumeDownItem() const { return *FVolumeDown; }
    QAction& MuteItem() const { return *FMute; }
    // The item of one of ReplayGain's modes: a radio item of its submenu.
    QAction& GainModeItem(TReplayGainMode mode) const;

    // Hands the device ReplayGain as the chosen mode, the order (Auto: the album's gain in order,
    // each track's own shuffled) and the hand-edited dB of the own settings say. To be called
    // when the order changes; may raise what the device raises.
    void ApplyReplayGain();
    // What Auto plays with where something knows better than the order alone (the tags of the
    // entry that opens); unset, Auto follows the order.
    void SetAutoRule(std::function<TReplayGainMode()> rule) { FAutoRule = std::move(rule); }
    // An entry is about to open: under Auto with a rule, the rule decides for it now. Nothing
    // in the other modes. May raise what the device raises.
    void EntryOpening();

    // The volume control's value, 0 .. 100.
    int Volume() const;
    // Sets the volume as a move of the control's slider does: the control, the device and the
    // own settings; kept between 0 and 100.
    void SetVolume(int volume);

private:
    void VolumeChange(int volume);
    void VolumeUpClick();
    void VolumeDownClick();
    void MuteClick();
    void MuteChange(bool muted);
    void GainModeClick();

    TMediaPlayer& FPlayer;
    TOwnSettings& FSettings;
    TVolumeControl& FControl;
    std::function<bool()> FShuffled;
    std::function<TReplayGainMode()> FAutoRule;
    QAction* FVolumeUp = nullptr;
    QAction* FVolumeDown = nullptr;
    QAction* FMute = nullptr;
    // Indexed by TReplayGainMode.
    std::vector<QAction*> FGainModes;
};
