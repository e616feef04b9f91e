// Files and folders dropped on the playlist: they become entries, and the first dropped file
// plays.
#include "app/MPlay.h"

#include "fileviews/FileListView.h"
#include "platform/app/GuardedConnect.h"
#include "platform/media/TMediaPlayer.h"

void TKestrova::FileListFileDrop(const std::vector<std::string>& files, int, int) {
    MediaPlayer1->SetFileName({});
    FileList->SetShowHint(false);
    if (files.empty())
        return;
    if (TListItem* first = FileList->AddFile(files.front())) {
        MediaPlayer1->SetFileName(files.front());
        first->SetSelected(true);
        FileList->Items()->SetFocused(first);
        CurrentIndex = first->Index();
    }
    for (std::size_t i = 1; i < files.size(); ++i)
        FileList->AddFile(files[i]);
    OpenAndPlay();
}

void TKestrova::ConnectDrops() {
    FileList->OnFileDrop = [this](const std::vector<std::string>& files, int x, int y) {
        Guarded([&] { FileListFileDrop(files, x, y); });
    };
}
