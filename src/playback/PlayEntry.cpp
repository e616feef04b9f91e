// SPDX-License-Identifier: GPL-3.0-or-later
// Playing one entry: opening the current file, starting and stopping it, naming it in the
// caption and the tray, reacting to the player's end-of-entry notice, and what goes with the
// entry that plays: the window of its picture, and the mark and the next hint it hands on to.
#include "app/MPlay.h"

#include "core/media/TMediaPlayer.h"
#include "core/rules/ModeNames.h"
#include "core/rules/SequencingRules.h"
#include "features/FollowPlaying.h"
#include "features/GaplessHint.h"
#include "features/ListeningOptions.h"
#include "features/LongWork.h"
#include "features/NowPlayingMark.h"
#include "features/OpenCoalescer.h"
#include "features/PlaylistTags.h"
#include "features/SequenceHabits.h"
#include "fileviews/FileListView.h"
#include "platform/app/GuardedConnect.h"
#include "platform/widgets/TImage.h"
#include "platform/widgets/TTrackBar.h"
#include "platform/widgets/TTrayIcon.h"
#include "platform/widgets/TVideoWindow.h"
#include "platform/widgets/TWinRoller.h"
#include "platform/widgets/ToolbarButton97.h"

#include <QAction>
#include <QGuiApplication>
#include <QLineEdit>

void TKestrova::OpenAndPlay() {
    // An entry opened while long work fills the list is what plays once it is done.
    TLongWork::NoteEntryOpened();
    MediaPlayer1->SetTimeFormat(tfMilliseconds);
    FListeningOptions->EntryOpening();
    try {
        MediaPlayer1->Open();
    } catch (const EMCIDeviceError&) {
        // A file that will not open is dropped quietly: the user sees it leave the playlist.
        setWindowTitle(Caption + QLatin1Char(' '));
        FileList->SetPlayingItem(nullptr);
        TListItem* focused = FileList->Items()->Focused();
        if (focused && focused->SubItem(0) == MediaPlayer1->FileName()) {
            FileList->Items()->Delete(focused->Index());
            DragItem = nullptr;
        }
        return;
    }
    const int length = MediaPlayer1->Length();
    TrackBar->SetMax(length);
    if (PreviewOn) {
        if (const std::optional<std::string> text =
                PreviewLengthFor(PMLen->text().toStdString(), length))
            PMLen->setText(QString::fromStdString(*text));
    }
    TrackBar->SetPosition(0);
    PreviewTicks = 0;
    PlayFile();
    EntryOpened();
}

void TKestrova::PlayRow(const TListItem& row) {
    MediaPlayer1->SetFileName(row.SubItem(0));
    CurrentIndex = row.Index();
    TLongWork::NoteEntryOpened();
    // Its tags are read before any other row's.
    FTags->PlayingRow(&row);
    FOpens->Request();
}

void TKestrova::PlayFile() {
    const std::string namePart = NamePart(MediaPlayer1->FileName());
    TrayIcon->SetToolTip(tr("Playing %1").arg(QString::fromStdString(namePart)));
    NowPlaying = "Playing " + namePart;
    const TListItems& items = *FileList->Items();
    if (CurrentIndex >= 0 && CurrentIndex < items.Count())
        NowPlaying = items.Item(CurrentIndex)->Caption();
    setWindowTitle(Caption + QStringLiteral(" [") + QString::fromStdString(NowPlaying) +
                   QLatin1Char(']'));
    WinRoller->Redraw();
    MediaPlayer1->Play();
    FNowPlayingMark->ShowPlayState();
}

void TKestrova::PlayClick() {
    TListItem* focused = FileList->Items()->Focused();
    if (!focused)
        return;
    if (focused->SubItem(0) == MediaPlayer1->FileName()) {
        // An open owed of this very file starts it anyway.
        if (MediaPlayer1->OpenOwed())
            return;
        if (MediaPlayer1->Mode() != mpNotReady) {
            PlayFile();
            return;
        }
    }
    PlayRow(*focused);
}

void TKestrova::PauseClick() {
    if (MediaPlayer1->Mode() == mpPlaying)
        MediaPlayer1->Stop();
}

void TKestrova::Play1Click() {
    PlayClick();
}

void TKestrova::Pause1Click() {
    PauseClick();
}

void TKestrova::Play2Click() {
    PlayClick();
}

void TKestrova::Pause2Click() {
    PauseClick();
}

void TKestrova::FileListDblClick() {
    FileList->SetShowHint(false);
    if (FileList->Items()->SelCount() == 0)
        return;
    if (const TListItem* focused = FileList->Items()->Focused())
        PlayRow(*focused);
}

void TKestrova::FileListClick() {
    FileList->SetShowHint(false);
    if (FileList->HotTrack())
        FileListDblClick();
}

void TKestrova::MediaPlayer1Notify() {
    if (MediaPlayer1->NotifyValue() != nvSuccessful)
        return;
    // While a long load or add fills the list the tray shows its progress.
    const bool longWork = TLongWork::Running();
    if (!longWork)
        TrayIcon->SetToolTip(QString::fromLatin1(ModeNames[MediaPlayer1->Mode()]));
    if (MediaPlayer1->Mode() == mpNotReady)
        return;
    if (StopAfterEntry->TakeEnd())
        return;
    if (!longWork) {
        NextSClick();
        return;
    }
    // The music goes on while the list fills: what follows is chosen from the rows there are so
    // far, or is the start the work itself would make when done, made now.
    TLongWork::FollowEnd([this] { NextSClick(); });
}

void TKestrova::ConnectPlayback() {
    On(Play, &QToolButton::clicked, this, &TKestrova::PlayClick);
    On(Pause, &QToolButton::clicked, this, &TKestrova::PauseClick);
    On(Play1, &QAction::triggered, this, &TKestrova::Play1Click);
    On(Pause1, &QAction::triggered, this, &TKestrova::Pause1Click);
    On(Play2, &QAction::triggered, this, &TKestrova::Play2Click);
    On(Pause2, &QAction::triggered, this, &TKestrova::Pause2Click);
    On(FileList, &TCustomListView::OnClick, this, &TKestrova::FileListClick);
    On(FileList, &TCustomListView::OnDblClick, this, &TKestrova::FileListDblClick);
    On(MediaPlayer1, &TMediaPlayer::OnNotify, this, &TKestrova::MediaPlayer1Notify);
}

// What follows a successful open beyond the entry itself: the picture gets its window, the row
// its mark, and the device the hint of the entry after it.

void TKestrova::EntryOpened() {
    ShowVideoWindow();
    FNowPlayingMark->MarkPlayingRow(CurrentIndex);
    FGaplessHint->EntryOpened();
    StopAfterEntry->EntryOpened();
    ShuffleHistory->EntryOpened(FileList->PlayingItem());
    FollowPlaying->EntryStarted(FileList->PlayingItem());
}

// Video plays in a window of the program's own, titled like the main window, instead of one
// the video sink would open and name after the renderer.

void TKestrova::BuildVideoWindow() {
    // A window of its own, not a child of the main window: its native window id would otherwise
    // make every sibling native too (the floating toolbars among them), which moves them by
    // their frames. The main window deletes it.
    VideoWindow = new TVideoWindow(nullptr);
    VideoWindow->setWindowIcon(windowIcon());
    // Only an X11 window id means anything to the sink; elsewhere it draws a window of its own.
    if (QGuiApplication::platformName() == QStringLiteral("xcb"))
        MediaPlayer1->SetVideoWindow(VideoWindow->NativeHandle());
}

void TKestrova::ShowVideoWindow() {
    if (!MediaPlayer1->HasVideo()) {
        VideoWindow->hide();
        return;
    }
    VideoWindow->setWindowTitle(Caption + QStringLiteral(" [") +
                                QString::fromStdString(NowPlaying) + QLatin1Char(']'));
    VideoWindow->show();
}

void TKestrova::ConnectVideoWindow() {
    // Closing the picture stops the entry, as the Stop command does.
    On(VideoWindow, &TVideoWindow::Closed, this, &TKestrova::PauseClick);
}
