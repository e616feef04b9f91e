// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/ListeningOptions.h"

#include "core/formats/OwnSettings.h"
#include "core/media/TMediaPlayer.h"
#include "platform/app/GuardedConnect.h"
#include "platform/widgets/TVolumeControl.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include <algorithm>
#include <array>
#include <utility>

namespace {

// The modes as the menu names them and the option file spells them, by TReplayGainMode.
constexpr std::array<const char*, 4> GainModeNames{QT_TRANSLATE_NOOP("TListeningOptions", "Off"),
                                                   QT_TRANSLATE_NOOP("TListeningOptions", "Track"),
                                                   QT_TRANSLATE_NOOP("TListeningOptions", "Album"),
                                                   QT_TRANSLATE_NOOP("TListeningOptions", "Auto")};

} // namespace

// Builds the menu, then applies the stored settings, and connects the handlers last, so that
// restoring the settings does not run them and write the same values back.
TListeningOptions::TListeningOptions(TMediaPlayer& player, TOwnSettings& settings, QMenu& sequence,
                                     TVolumeControl& control, std::function<bool()> shuffled)
    : FPlayer(player), FSettings(settings), FControl(control), FShuffled(std::move(shuffled)) {
    sequence.addSeparator();
    FVolumeUp = sequence.addAction(tr("Volume Up"));
    // On many keyboards plus is the shifted equals key, so the second shortcut lets Ctrl and that
    // key work without Shift.
    FVolumeUp->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    FVolumeDown = sequence.addAction(tr("Volume Down"));
    FVolumeDown->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    FMute = sequence.addAction(tr("Mute"));
    FMute->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    FMute->setCheckable(true);

    QMenu* gain = sequence.addMenu(tr("ReplayGain"));
    // An action group is exclusive by default, so checking one mode unchecks the one before it.
    auto* group = new QActionGroup(gain);
    for (const char* name : GainModeNames) {
        QAction* mode = gain->addAction(tr(name));
        mode->setCheckable(true);
        group->addAction(mode);
        FGainModes.push_back(mode);
    }
    // Off stands when the stored name matches none of the modes.
    FGainModes.front()->setChecked(true);

    FControl.SetVolume(FSettings.Value(OwnKeys::Volume));
    // Reads the volume back from the control, so the device gets the value the control accepted.
    FPlayer.SetVolume(FControl.Volume() / 100.0);
    const QString gainMode = FSettings.Value(OwnKeys::ReplayGainMode);
    // Compares with the untranslated names, ignoring case, so a hand-written "album" checks the
    // third item.
    for (std::size_t i = 0; i < GainModeNames.size(); ++i)
        if (gainMode.compare(QString::fromLatin1(GainModeNames[i]), Qt::CaseInsensitive) == 0)
            FGainModes[i]->setChecked(true);
    ApplyReplayGain();

    On(&FControl, &TVolumeControl::OnVolumeChange, this, &TListeningOptions::VolumeChange);
    On(&FControl, &TVolumeControl::OnMuteChange, this, &TListeningOptions::MuteChange);
    On(FVolumeUp, &QAction::triggered, this, &TListeningOptions::VolumeUpClick);
    On(FVolumeDown, &QAction::triggered, this, &TListeningOptions::VolumeDownClick);
    On(FMute, &QAction::triggered, this, &TListeningOptions::MuteClick);
    for (QAction* mode : FGainModes)
        On(mode, &QAction::triggered, this, &TListeningOptions::GainModeClick);
}

TListeningOptions::~TListeningOptions() = default;

// An out-of-range mode makes at() throw instead of reading past the items.
QAction& TListeningOptions::GainModeItem(TReplayGainMode mode) const {
    return *FGainModes.at(static_cast<std::size_t>(mode));
}

// The control counts in percent and the device in fractions: 75 becomes 0.75. The settings keep
// the percent.
void TListeningOptions::VolumeChange(int volume) {
    FPlayer.SetVolume(volume / 100.0);
    FSettings.SetValue(OwnKeys::Volume, volume);
}

int TListeningOptions::Volume() const {
    return FControl.Volume();
}

// The value is read back after setting, so device and settings get what the control kept, not what
// was asked for.
void TListeningOptions::SetVolume(int volume) {
    FControl.SetVolume(volume);
    VolumeChange(FControl.Volume());
}

void TListeningOptions::VolumeUpClick() {
    // No range check is needed here: from 98 with a step of 5 the control is asked for 103 and
    // keeps 100.
    FControl.SetVolume(FControl.Volume() + FSettings.Value(OwnKeys::VolumeStep));
    VolumeChange(FControl.Volume());
}

void TListeningOptions::VolumeDownClick() {
    FControl.SetVolume(FControl.Volume() - FSettings.Value(OwnKeys::VolumeStep));
    VolumeChange(FControl.Volume());
}

// Both the control and the menu item lead here, and all three places are set alike. setChecked()
// does not emit triggered, so MuteClick() is not called in turn.
void TListeningOptions::MuteChange(bool muted) {
    FPlayer.SetMuted(muted);
    FControl.SetMuted(muted);
    FMute->setChecked(muted);
}

void TListeningOptions::MuteClick() {
    // Qt has already toggled the checkable item when triggered arrives, so this is the new state.
    MuteChange(FMute->isChecked());
}

// The position of the checked item is the mode's value, so the items must keep the order of
// TReplayGainMode. The rule is asked only under Auto; in the other cases EffectiveGainMode decides
// from the mode and the current order.
void TListeningOptions::ApplyReplayGain() {
    const auto chosen = std::find_if(FGainModes.begin(), FGainModes.end(),
                                     [](const QAction* mode) { return mode->isChecked(); });
    const auto mode =
        static_cast<TReplayGainMode>(chosen == FGainModes.end() ? 0 : chosen - FGainModes.begin());
    const TReplayGainMode effective = mode == TReplayGainMode::Auto && FAutoRule
                                          ? FAutoRule()
                                          : EffectiveGainMode(mode, FShuffled());
    FPlayer.SetReplayGain({effective,
                           static_cast<double>(FSettings.Value(OwnKeys::ReplayGainPreAmpDb)),
                           static_cast<double>(FSettings.Value(OwnKeys::ReplayGainFallbackDb))});
}

void TListeningOptions::EntryOpening() {
    // Without a rule the result does not depend on the entry, so the device keeps what it was last
    // handed.
    if (FAutoRule && FGainModes[static_cast<std::size_t>(TReplayGainMode::Auto)]->isChecked())
        ApplyReplayGain();
}

void TListeningOptions::GainModeClick() {
    for (std::size_t i = 0; i < FGainModes.size(); ++i)
        if (FGainModes[i]->isChecked())
            FSettings.SetValue(OwnKeys::ReplayGainMode, QString::fromLatin1(GainModeNames[i]));
    ApplyReplayGain();
}
