/*
 * Lets a caller outside the window drive the player and read its state. Commands call the window's
 * own click handlers through Run, which ends with Notice; the signals connected in the constructor
 * lead to Notice as well. Notice carries no data: its listener is expected to call State for a
 * fresh snapshot taken from the player and the widgets. FJumps counts position changes, and the
 * FPlaying fields keep the open entry's identity from one snapshot to the next.
 */
#include "shell/RemoteControl.h"

#include "app/MPlay.h"
#include "features/DesktopPresence.h"
#include "fileviews/FileListView.h"
#include "platform/app/TApplication.h"
#include "platform/media/TMediaPlayer.h"
#include "platform/widgets/TTrackBar.h"
#include "platform/widgets/ToolbarButton97.h"

#include <QAction>
#include <QTimer>

#include <algorithm>

// The window must be fully built first: findChildren sees only the actions and buttons that exist
// now, and the list, player, track bar and timer are used at once.
TRemoteControl::TRemoteControl(TKestrova& window) : FWindow(window) {
    // Every way the window's state moves ends in one of these: a command of a menu, key or button,
    // a row coming or going, a title naming a new entry, a notice from the player, a move of the
    // thumb, or the display's tick (which also sees a pause, an end and a new length).
    for (QAction* action : window.findChildren<QAction*>())
        connect(action, &QAction::changed, this, &TRemoteControl::Notice);
    for (QAction* action : window.findChildren<QAction*>())
        connect(action, &QAction::triggered, this, &TRemoteControl::Notice);
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
        connect(button, &QAbstractButton::clicked, this, &TRemoteControl::Notice);
    TListItems* items = window.FileList->Items();
    connect(items, &TListItems::OnChange, this, &TRemoteControl::Notice);
    connect(items, &TListItems::OnSelectionChanged, this, &TRemoteControl::Notice);
    // State reads through FPlayingRow later, so the pointer has to be dropped when its row is
    // deleted.
    connect(items, &TListItems::OnDeletions, this, [this](const std::vector<TListItem*>& rows) {
        if (std::find(rows.begin(), rows.end(), FPlayingRow) != rows.end())
            FPlayingRow = nullptr;
    });
    connect(&window, &QWidget::windowTitleChanged, this, &TRemoteControl::Notice);
    connect(window.MediaPlayer1, &TMediaPlayer::OnNotify, this, &TRemoteControl::Notice);
    // The count goes up before the notice, so a listener that calls State at once already sees the
    // jump.
    connect(window.TrackBar, &TTrackBar::OnChange, this, [this] {
        ++FJumps;
        Notice();
    });
    connect(window.Timer, &QTimer::timeout, this, &TRemoteControl::Notice);
}

// The notice follows even when the command returned early without doing anything.
void TRemoteControl::Run(const std::function<void()>& command) {
    Guarded(command);
    Notice();
}

void TRemoteControl::Notice() {
    if (FNotice)
        FNotice();
}

// Holds one listener; a later call replaces the earlier one.
void TRemoteControl::OnStateMayHaveChanged(std::function<void()> notice) {
    FNotice = std::move(notice);
}

bool TRemoteControl::Playing() const {
    return FWindow.MediaPlayer1->Mode() == mpPlaying;
}

void TRemoteControl::Play() {
    Run([this] {
        if (Playing())
            return;
        if (FWindow.FileList->Items()->Focused())
            FWindow.PlayClick();
        else
            FWindow.NextSClick();
    });
}

void TRemoteControl::Pause() {
    Run([this] { FWindow.PauseClick(); });
}

// Needs no Run of its own, as Play and Pause each go through it.
void TRemoteControl::PlayPause() {
    if (Playing())
        Pause();
    else
        Play();
}

// Pauses and goes back to the start rather than closing the file; with no file open there is
// nothing to rewind.
void TRemoteControl::Stop() {
    Run([this] {
        FWindow.PauseClick();
        if (FWindow.MediaPlayer1->Mode() != mpNotReady)
            SeekTo(0);
    });
}

void TRemoteControl::Next() {
    Run([this] { FWindow.NextSClick(); });
}

void TRemoteControl::Previous() {
    Run([this] { FWindow.PrevSClick(); });
}

// The handler is called only when the wanted value differs, so repeating a request changes
// nothing.
void TRemoteControl::SetLoop(bool on) {
    Run([this, on] {
        if (FWindow.LoopOn != on)
            FWindow.TBLoopClick();
    });
}

void TRemoteControl::SetShuffle(bool on) {
    Run([this, on] {
        if (FWindow.ShuffleOn != on)
            FWindow.ShuffleClick();
    });
}

void TRemoteControl::SeekBy(std::int64_t offsetMs) {
    Run([this, offsetMs] {
        if (!State().CanSeek)
            return;
        // Widened to 64 bits before the sum. In a track of 180000 ms at 170000, +15000 gives
        // 185000 and goes to the next entry, +10000 seeks to the very end, and -200000 is held at
        // 0.
        const std::int64_t target = std::int64_t{FWindow.MediaPlayer1->Position()} + offsetMs;
        if (target > FWindow.MediaPlayer1->Length())
            FWindow.NextSClick();
        else
            SeekTo(std::max<std::int64_t>(0, target));
    });
}

// A request made for an earlier track carries another serial and is dropped. Positions outside 0
// to the length are ignored, not clamped.
void TRemoteControl::SetPosition(std::uint64_t serial, std::int64_t positionMs) {
    Run([this, serial, positionMs] {
        const TRemoteState state = State();
        if (!state.CanSeek || serial != state.Serial || positionMs < 0 ||
            positionMs > state.LengthMs)
            return;
        SeekTo(positionMs);
    });
}

// Callers keep the position between 0 and the length, which the cast to int relies on, and run
// inside Run, which sends the notice. The thumb is set before the handler is called.
void TRemoteControl::SeekTo(std::int64_t positionMs) {
    FWindow.TrackBar->SetPosition(static_cast<int>(positionMs));
    FWindow.TrackBarChange();
    ++FJumps;
}

void TRemoteControl::Raise() {
    Run([this] {
        if (FWindow.Presence().WindowHidden()) {
            FWindow.Show1Click();
            return;
        }
        // Clears only the minimized bit, so a maximized window stays maximized.
        FWindow.setWindowState(FWindow.windowState() & ~Qt::WindowMinimized);
        FWindow.raise();
        FWindow.activateWindow();
    });
}

void TRemoteControl::Quit() {
    Run([this] { FWindow.Exit1Click(); });
}

// Handled as a drop on the playlist, which ignores the two coordinates.
void TRemoteControl::OpenFiles(const std::vector<std::string>& paths) {
    Run([this, &paths] { FWindow.FileListFileDrop(paths, 0, 0); });
}

// Although const, this updates the remembered row, serial and path, so one call affects what the
// next reports.
TRemoteState TRemoteControl::State() const {
    const TMediaPlayer& player = *FWindow.MediaPlayer1;
    TRemoteState state;
    const TMPModes mode = player.Mode();
    state.PositionMs = mode == mpNotReady ? 0 : player.Position();
    // Taken from the steady clock, so changes to the system time do not disturb it.
    state.ClockMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - FStart)
                        .count();
    state.LengthMs = mode == mpNotReady ? 0 : player.Length();
    state.Status = RemoteStatusOf(mode, state.PositionMs, state.LengthMs);
    state.Loop = FWindow.LoopOn;
    state.Shuffle = FWindow.ShuffleOn;
    state.CanPlay = FWindow.Play->isEnabled();
    state.CanPause = FWindow.Pause->isEnabled();
    state.CanGoNext = FWindow.NextS->isEnabled();
    state.CanGoPrevious = FWindow.PrevS->isEnabled();
    state.CanSeek = FWindow.TrackBar->isEnabled() && mode != mpNotReady && state.LengthMs > 0;
    state.Jumps = FJumps;
    if (mode == mpNotReady)
        return state;

    // The open entry's row: the current one when it still holds the file, else the one seen
    // before, which may have moved.
    const TListItems& items = *FWindow.FileList->Items();
    // The index may be out of range or name another row after edits, so both the bounds and the
    // row's path are checked.
    const int current = FWindow.CurrentIndex;
    const TListItem* row = nullptr;
    if (current >= 0 && current < items.Count() &&
        items.Item(current)->SubItem(0) == player.FileName())
        row = items.Item(current);
    else if (FPlayingRow && FPlayingRow->SubItem(0) == player.FileName())
        row = FPlayingRow;
    // If the row is gone but the same file is still open, the last serial stays, so the track does
    // not seem to change; another file without a row gets serial 0.
    if (row) {
        FPlayingRow = row;
        FPlayingSerial = row->Serial();
        FPlayingPath = player.FileName();
    } else if (FPlayingPath != player.FileName()) {
        // Open, but its row has gone before it was ever seen: still a track, of no row.
        FPlayingSerial = 0;
    }
    state.Serial = FPlayingSerial;
    state.Caption = row ? row->Caption() : FWindow.NowPlaying;
    state.Path = player.FileName();
    return state;
}
