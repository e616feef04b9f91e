// Files and folders dropped on the playlist from a file manager: they become entries, and the
// first dropped file plays; and the playlist's side of a drag from the browser's pane.
#include "app/MPlay.h"

#include "core/media/TMediaPlayer.h"
#include "core/rows/PlaylistUndo.h"
#include "features/LongWork.h"
#include "fileviews/FileListView.h"
#include "platform/app/GuardedConnect.h"

#include <QScopeGuard>

void TKestrova::FileListFileDrop(const std::vector<std::string>& files, int, int) {
    MediaPlayer1->SetFileName({});
    FileList->SetShowHint(false);
    if (files.empty())
        return;
    // The dropped entries are one bulk change, told once before the first of them plays.
    // An entry that ends meanwhile is followed by the first dropped file, as the drop's end
    // would start it, or by Next on the rows so far while that file has no row yet.
    bool firstNamed = false;
    std::unique_ptr<TLongWork> work = StartLongWork(QStringLiteral("Adding"), [this, &firstNamed] {
        if (firstNamed)
            OpenAndPlay();
        else
            NextSClick();
    });
    const TKeepWalking keepWalking = work->KeepWalking();
    const auto edit = FUndo->Begin(TPlaylistUndo::TKind::Drop);
    FileList->Items()->BeginUpdate();
    auto endUpdate = qScopeGuard([this] { FileList->Items()->EndUpdate(); });
    if (TListItem* first = FileList->AddFile(files.front(), keepWalking);
        first && !FStartedInLongWork) {
        MediaPlayer1->SetFileName(files.front());
        first->SetSelected(true);
        FileList->Items()->SetFocused(first);
        CurrentIndex = first->Index();
        firstNamed = true;
    }
    for (std::size_t i = 1; i < files.size() && work->Step(); ++i)
        FileList->AddFile(files[i], keepWalking);
    endUpdate.dismiss();
    FileList->Items()->EndUpdate();
    edit->End();
    work.reset();
    if (!FStartedInLongWork)
        OpenAndPlay();
    ReportSkipped();
}

void TKestrova::ConnectDrops() {
    FileList->OnFileDrop = [this](const std::vector<std::string>& files, int x, int y) {
        Guarded([&] { FileListFileDrop(files, x, y); });
    };
}

// Whatever is dragged may land on the playlist; the answer stays at its preset yes.
void TKestrova::FileListDragOver(QObject*, int, int, bool&) {}

// A drag from the file pane is completed by the pane's end of the drag, not here.
void TKestrova::FileListDragDrop(QObject*, int, int) {}
