#include "core/media/TMediaPlayer.h"

TMediaPlayer::TMediaPlayer(MediaDevice& device, QObject* parent)
    : QObject(parent), FDevice(device) {
    FDevice.SetNoticeSink([this](TMPNotifyValues value) {
        FNotifyValue = value;
        Q_EMIT OnNotify();
    });
}

// The device outlives the player; it must not call back into a player that is gone. Like the
// player it stands in for, destroying it closes the medium, which ends playback.
TMediaPlayer::~TMediaPlayer() {
    FDevice.SetNoticeSink(nullptr);
    FDevice.Close();
}

void TMediaPlayer::Open() {
    FDevice.Open(FFileName);
}
