// SPDX-License-Identifier: GPL-3.0-or-later
// Files and folders dropped on the playlist from a file manager: they become entries, and the
// first dropped file plays; the files other programs hand over; and the playlist's side of a
// drag from the browser's pane.
#include "app/MPlay.h"

#include "core/formats/ForeignPlaylistFormats.h"
#include "core/fs/FindFile.h"
#include "core/media/TMediaPlayer.h"
#include "core/rows/PlaylistUndo.h"
#include "features/LongWork.h"
#include "fileviews/FileListView.h"
#include "platform/app/GuardedConnect.h"

#include <QScopeGuard>

#include <algorithm>

void TKestrova::FileListFileDrop(const std::vector<std::string>& files, int, int) {
    MediaPlayer1->SetFileName({});
    FileList->SetShowHint(false);
    FileList->ClearFilterLeftOut();
    if (files.empty())
        return;
    // The dropped entries are one bulk change, told once before the first of them plays.
    // An entry that ends meanwhile is followed by the first dropped file, as the drop's end
    // would start it, or by Next on the rows so far while that file has no row yet.
    bool firstNamed = false;
    std::unique_ptr<TLongWork> work = StartLongWork(tr("Adding"), [this, &firstNamed] {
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
        first && !work->EntryOpened()) {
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
    const bool entryOpened = work->EntryOpened();
    edit->End();
    work.reset();
    if (!entryOpened)
        OpenAndPlay();
    ReportSkipped();
    ReportFilterLeftOut();
}

void TKestrova::OpenGivenFiles(const std::vector<std::string>& paths) {
    FileList->SetShowHint(false);
    FileList->ClearFilterLeftOut();
    // The first row an add makes, whatever place the caption order gives it.
    TListItem* first = nullptr;
    const QMetaObject::Connection firstRow =
        connect(FileList->Items(), &TListItems::OnCaptionSet, this, [&first](TListItem* row) {
            if (!first)
                first = row;
        });
    const QMetaObject::Connection rowsGone =
        connect(FileList->Items(), &TListItems::OnDeletions, this,
                [&first](const std::vector<TListItem*>& rows) {
                    if (std::find(rows.begin(), rows.end(), first) != rows.end())
                        first = nullptr;
                });
    const auto disconnectAll = qScopeGuard([&] {
        disconnect(firstRow);
        disconnect(rowsGone);
    });
    bool started = false;
    std::vector<std::string> files;
    // Adds the files and folders named since the last playlist, as one bulk change. An entry
    // that ends meanwhile is followed by the first of them once it has a row, else by Next.
    const auto addFiles = [&] {
        if (files.empty())
            return;
        std::unique_ptr<TLongWork> work = StartLongWork(tr("Adding"), [this, &first, &started] {
            if (first && !started)
                PlayRow(*first);
            else
                NextSClick();
        });
        const TKeepWalking keepWalking = work->KeepWalking();
        FileList->Items()->BeginUpdate();
        auto endUpdate = qScopeGuard([this] { FileList->Items()->EndUpdate(); });
        for (std::size_t i = 0; i < files.size() && work->Step(); ++i)
            FileList->AddFile(files[i], keepWalking);
        files.clear();
        endUpdate.dismiss();
        FileList->Items()->EndUpdate();
        const bool openedMeanwhile = work->EntryOpened();
        work.reset();
        // What started meanwhile goes on.
        if (openedMeanwhile)
            started = true;
    };
    for (const std::string& path : paths) {
        if (PlaylistKindOfExtension(path) && FindEntryKind(path) == TEntryKind::Other) {
            addFiles();
            // A playlist replaces the rows and starts itself, as its load from the menu does.
            LoadIt(path);
            first = nullptr;
            started = true;
            continue;
        }
        files.push_back(path);
    }
    addFiles();
    if (first && !started) {
        FileList->Items()->SetFocused(first);
        first->SetSelected(true);
        CurrentIndex = first->Index();
        MediaPlayer1->SetFileName(first->SubItem(0));
        OpenAndPlay();
    }
    ReportSkipped();
    ReportFilterLeftOut();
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
