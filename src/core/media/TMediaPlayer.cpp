// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/media/TMediaPlayer.h"

#include <utility>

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
    FOwedOpen = nullptr;
    FDevice.Open(FFileName);
}

void TMediaPlayer::Settle() const {
    // Taken before it runs: the open uses the player itself.
    if (const std::function<void()> open = std::exchange(FOwedOpen, nullptr))
        open();
}

MediaDevice& TMediaPlayer::Settled() const {
    Settle();
    return FDevice;
}
