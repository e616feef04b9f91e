// The settings of a run: read once at start, written at every exit.
#include "app/MPlay.h"

#include "fileviews/FileListView.h"

void TKestrova::LoadConfig() {
    LoadFilter();
    // No settings are kept yet, so every start is a first start: the playlist is emptied and the
    // window shown centred with the defaults.
    FileList->Items()->Clear();
    CentreOnScreen();
    show();
    // The last step, once the settings are applied: the session or the default playlist.
    LoadStartPlaylist();
}

void TKestrova::SaveConfig() {
    SaveFilter();
}
