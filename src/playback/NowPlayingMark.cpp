// The mark on the playing row. The selection has its own roles (shuffle's rows still to play),
// so which row plays is shown apart from it, and the mark stays with the row object itself.
#include "app/MPlay.h"

#include "fileviews/FileListView.h"
#include "platform/media/TMediaPlayer.h"

void TKestrova::MarkPlayingRow() {
    const TListItems& items = *FileList->Items();
    const TListItem* row =
        CurrentIndex >= 0 && CurrentIndex < items.Count() ? items.Item(CurrentIndex) : nullptr;
    FileList->SetPlayingItem(row && row->SubItem(0) == MediaPlayer1->FileName() ? row : nullptr);
}

void TKestrova::ConnectNowPlayingMark() {
    // Connected after the window's own notice handler: by then the end has started whatever
    // follows, and when nothing does, playback has stopped at the end.
    connect(MediaPlayer1, &TMediaPlayer::OnNotify, this, [this] {
        const TMPModes mode = MediaPlayer1->Mode();
        if (mode == mpNotReady ||
            (MediaPlayer1->NotifyValue() == nvSuccessful && mode != mpPlaying))
            FileList->SetPlayingItem(nullptr);
    });
}
