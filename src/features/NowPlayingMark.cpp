// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/NowPlayingMark.h"

#include "core/media/TMediaPlayer.h"
#include "platform/widgets/TCustomListView.h"

// Follows the player's notices to keep one row marked as playing, with MarkPlayingRow() setting
// the mark and PlayerNotified() removing it.
TNowPlayingMark::TNowPlayingMark(TCustomListView& view, TMediaPlayer& player)
    : FView(view), FPlayer(player) {
    connect(&FPlayer, &TMediaPlayer::OnNotify, this, &TNowPlayingMark::PlayerNotified);
}

TNowPlayingMark::~TNowPlayingMark() = default;

void TNowPlayingMark::MarkPlayingRow(int index) {
    const TListItems& items = *FView.Items();
    const TListItem* row = index >= 0 && index < items.Count() ? items.Item(index) : nullptr;
    // The file name must match too, so an index that now points to another file marks nothing.
    FView.SetPlayingItem(row && row->SubItem(0) == FPlayer.FileName() ? row : nullptr);
    ShowPlayState();
}

void TNowPlayingMark::ShowPlayState() {
    FView.SetPlayingPaused(FPlayer.Mode() != mpPlaying);
}

void TNowPlayingMark::PlayerNotified() {
    const TMPModes mode = FPlayer.Mode();
    // After a successful end, a player already playing has moved on to another entry, so the mark
    // stays.
    if (mode == mpNotReady || (FPlayer.NotifyValue() == nvSuccessful && mode != mpPlaying))
        FView.SetPlayingItem(nullptr);
    ShowPlayState();
}
