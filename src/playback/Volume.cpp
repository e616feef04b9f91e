// How loud it plays: the volume control beside the mode buttons, its menu items and keys, mute,
// and the ReplayGain mode. The device keeps all of it across every change of entry.
#include "app/MPlay.h"

#include "platform/app/GuardedConnect.h"
#include "platform/media/TMediaPlayer.h"
#include "platform/widgets/TAMAdvLed.h"
#include "platform/widgets/TImage.h"
#include "platform/widgets/TVolumeControl.h"
#include "storage/OwnSettings.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include <algorithm>
#include <array>

namespace {

// The modes as the menu names them and the option file spells them, by TReplayGainMode.
constexpr std::array<const char*, 4> GainModeNames{"Off", "Track", "Album", "Auto"};

} // namespace

// Creates the actions that ConnectVolume later connects, so it has to run first. ReplayGainModes
// is filled in the order of GainModeNames, and other methods use a position in one as an index
// into the other.
void TKestrova::BuildVolumeItems(QMenu* sequence) {
    sequence->addSeparator();
    VolumeUp1 = sequence->addAction(QStringLiteral("Volume Up"));
    // Two shortcuts, because on many keyboards plus is the shifted equals key.
    VolumeUp1->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    VolumeDown1 = sequence->addAction(QStringLiteral("Volume Down"));
    VolumeDown1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    Mute1 = sequence->addAction(QStringLiteral("Mute"));
    Mute1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    Mute1->setCheckable(true);

    QMenu* gain = sequence->addMenu(QStringLiteral("ReplayGain"));
    // An action group is exclusive by default: checking one mode unchecks the one before.
    auto* group = new QActionGroup(gain);
    for (const char* name : GainModeNames) {
        QAction* mode = gain->addAction(QString::fromLatin1(name));
        mode->setCheckable(true);
        group->addAction(mode);
        ReplayGainModes.push_back(mode);
    }
    // The first mode, Off, is checked so that the group has a choice before any setting is read.
    ReplayGainModes.front()->setChecked(true);
}

// In the free end of the status panel, right of the "MD" button, so no control there moves.
void TKestrova::BuildVolumeControl() {
    VolumeControl = new TVolumeControl(Panel3);
    VolumeControl->setGeometry(324, 3, 110, 21);
}

// The control counts in percent and the player in fractions, so 55 is stored as 55 but sent as
// 0.55.
void TKestrova::VolumeChange(int volume) {
    MediaPlayer1->SetVolume(volume / 100.0);
    OwnSettings().SetValue(OwnKeys::Volume, volume);
}

void TKestrova::VolumeUp1Click() {
    // The volume is read back from the control instead of reusing the sum, so the player and the
    // settings get the value the control really holds.
    VolumeControl->SetVolume(VolumeControl->Volume() + TVolumeControl::WheelStep);
    VolumeChange(VolumeControl->Volume());
}

void TKestrova::VolumeDown1Click() {
    VolumeControl->SetVolume(VolumeControl->Volume() - TVolumeControl::WheelStep);
    VolumeChange(VolumeControl->Volume());
}

// Both the control and the menu item lead here, which keeps the player, the control and the check
// mark in step. Muting leaves the stored volume as it was.
void TKestrova::MuteChange(bool muted) {
    MediaPlayer1->SetMuted(muted);
    VolumeControl->SetMuted(muted);
    Mute1->setChecked(muted);
}

void TKestrova::Mute1Click() {
    // The action has already toggled itself when it is triggered, so its mark is the state wanted.
    MuteChange(Mute1->isChecked());
}

void TKestrova::ApplyReplayGain() {
    const auto chosen = std::find_if(ReplayGainModes.begin(), ReplayGainModes.end(),
                                     [](const QAction* mode) { return mode->isChecked(); });
    // The position of the checked action is the mode's enum value: Album, the third item, gives 2.
    // With none checked the result is 0, which is Off.
    const auto mode = static_cast<TReplayGainMode>(
        chosen == ReplayGainModes.end() ? 0 : chosen - ReplayGainModes.begin());
    // EffectiveGainMode takes the shuffle state as well, so this must run again when shuffle
    // changes as well as when the menu does.
    MediaPlayer1->SetReplayGain(
        {EffectiveGainMode(mode, ShuffleOn),
         static_cast<double>(OwnSettings().Value(OwnKeys::ReplayGainPreAmpDb)),
         static_cast<double>(OwnSettings().Value(OwnKeys::ReplayGainFallbackDb))});
}

// Shared by all the mode actions, so it looks for the checked one. The mode is saved by name,
// which is what ConnectVolume compares when it reads the setting.
void TKestrova::ReplayGainModeClick() {
    for (std::size_t i = 0; i < ReplayGainModes.size(); ++i)
        if (ReplayGainModes[i]->isChecked())
            OwnSettings().SetValue(OwnKeys::ReplayGainMode, QString::fromLatin1(GainModeNames[i]));
    ApplyReplayGain();
}

void TKestrova::ConnectVolume() {
    // The stored values are applied before the signals are connected below, so restoring them does
    // not run the handlers that write settings. The player takes its volume from the control, not
    // straight from the setting.
    VolumeControl->SetVolume(OwnSettings().Value(OwnKeys::Volume));
    MediaPlayer1->SetVolume(VolumeControl->Volume() / 100.0);
    const QString gainMode = OwnSettings().Value(OwnKeys::ReplayGainMode);
    // A stored name that matches none of the modes changes nothing, and the mode checked when the
    // menu was built stays.
    for (std::size_t i = 0; i < GainModeNames.size(); ++i)
        if (gainMode.compare(QString::fromLatin1(GainModeNames[i]), Qt::CaseInsensitive) == 0)
            ReplayGainModes[i]->setChecked(true);
    ApplyReplayGain();

    On(VolumeControl, &TVolumeControl::OnVolumeChange, this, &TKestrova::VolumeChange);
    On(VolumeControl, &TVolumeControl::OnMuteChange, this, &TKestrova::MuteChange);
    On(VolumeUp1, &QAction::triggered, this, &TKestrova::VolumeUp1Click);
    On(VolumeDown1, &QAction::triggered, this, &TKestrova::VolumeDown1Click);
    On(Mute1, &QAction::triggered, this, &TKestrova::Mute1Click);
    for (QAction* mode : ReplayGainModes)
        On(mode, &QAction::triggered, this, &TKestrova::ReplayGainModeClick);
    // Auto follows the order: album gain in order, each track's own when shuffled.
    connect(LedS, &TAMAdvLed::OnStateChanged, this,
            [this] { Guarded([this] { ApplyReplayGain(); }); });
}
