// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/RemoteControl.h"

#include "core/media/TMediaPlayer.h"
#include "core/rows/TListItems.h"
#include "features/PlaylistTags.h"
#include "platform/app/TApplication.h"
#include "platform/widgets/TTrackBar.h"
#include "platform/widgets/TVolumeControl.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// Lets outside media controls drive the player window and read its state. A command goes through
// Run, which calls one of the window's own handlers in the error guard and then gives notice, and
// the notified side reads the news with State. Seeks take a longer path: SeekTo records the
// target, and RunOwedSeek carries it out at once or after the queued backlog. The end of that
// backlog is known by an event of this type, which the object posts to itself and event()
// receives.
const QEvent::Type SeekBacklogMark = static_cast<QEvent::Type>(QEvent::registerEventType());

// Only a running event loop can have a backlog of calls queued behind the one handled now.
bool InEventLoop() {
    // Without a running loop a posted mark might never be delivered, and a seek waiting for it
    // would stay owed, so such seeks run at once.
    return QThread::currentThread()->loopLevel() > 0;
}

} // namespace

// findChildren finds only what exists at this moment, so the window's actions, buttons and volume
// controls must be built before the remote.
TRemoteControl::TRemoteControl(QWidget& window, TListItems& rows, TMediaPlayer& player,
                               TTrackBar& trackBar, QTimer& tick, TRemoteWindowState state,
                               TRemoteCommands commands)
    : FWindow(window), FRows(rows), FPlayer(player), FTrackBar(trackBar), FState(std::move(state)),
      FCommands(std::move(commands)) {
    // Every way the window's state moves ends in one of these: a command of a menu, key or button,
    // a row coming or going, a title naming a new entry, a notice from the player, a move of the
    // thumb, or the display's tick (which also sees a pause, an end and a new length).
    for (QAction* action : window.findChildren<QAction*>())
        connect(action, &QAction::changed, this, &TRemoteControl::Notice);
    // Triggering a plain, uncheckable action alters none of its properties, so changed alone would
    // miss it.
    for (QAction* action : window.findChildren<QAction*>())
        connect(action, &QAction::triggered, this, &TRemoteControl::Notice);
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
        connect(button, &QAbstractButton::clicked, this, &TRemoteControl::Notice);
    connect(&rows, &TListItems::OnChange, this, &TRemoteControl::Notice);
    connect(&rows, &TListItems::OnSelectionChanged, this, &TRemoteControl::Notice);
    // Only the pointer is dropped. The serial and the path stay, so State still reports the same
    // track while its file remains open without a row.
    connect(&rows, &TListItems::OnDeletions, this, [this](const std::vector<TListItem*>& gone) {
        if (std::find(gone.begin(), gone.end(), FPlayingRow) != gone.end())
            FPlayingRow = nullptr;
    });
    connect(&window, &QWidget::windowTitleChanged, this, &TRemoteControl::Notice);
    connect(&player, &TMediaPlayer::OnNotify, this, &TRemoteControl::Notice);
    // A move of the thumb is a jump of the position, and the count lets a reader of State tell it
    // from playback running on.
    connect(&trackBar, &TTrackBar::OnChange, this, [this] {
        ++FJumps;
        Notice();
    });
    connect(&tick, &QTimer::timeout, this, &TRemoteControl::Notice);
    // The person's moves of the slider and its wheel; the menu's and the keys' are commands.
    for (TVolumeControl* control : window.findChildren<TVolumeControl*>())
        connect(control, &TVolumeControl::OnVolumeChange, this, &TRemoteControl::Notice);
}

// The notice comes after the command, so whoever reads State on it sees the result. It is given
// also when the command returned early and changed nothing.
void TRemoteControl::Run(const std::function<void()>& command) {
    Guarded(command);
    Notice();
}

void TRemoteControl::Notice() {
    if (FNotice)
        FNotice();
}

// There is one listener: a later call replaces the earlier one, and an empty function ends the
// notices.
void TRemoteControl::OnStateMayHaveChanged(std::function<void()> notice) {
    FNotice = std::move(notice);
}

bool TRemoteControl::Playing() const {
    return FPlayer.Mode() == mpPlaying;
}

void TRemoteControl::Play() {
    Run([this] {
        // A second Play while something plays must not run the Play handler again.
        if (Playing())
            return;
        // Play acts on the focused entry; with none, the sequencing rules behind Next choose one.
        if (FRows.Focused())
            FCommands.Play();
        else
            FCommands.Next();
    });
}

void TRemoteControl::Pause() {
    Run([this] { FCommands.Pause(); });
}

void TRemoteControl::PlayPause() {
    if (Playing())
        Pause();
    else
        Play();
}

void TRemoteControl::Stop() {
    Run([this] {
        FCommands.Pause();
        // With nothing open there is no position to rewind.
        if (FPlayer.Mode() != mpNotReady)
            SeekTo(0);
    });
}

void TRemoteControl::Next() {
    Run([this] { FCommands.Next(); });
}

void TRemoteControl::Previous() {
    Run([this] { FCommands.Previous(); });
}

void TRemoteControl::SetLoop(bool on) {
    Run([this, on] {
        // The handler can only toggle, so it runs only when the wish differs from the present
        // state; asking twice for the same value leaves it as it is.
        if (FState.LoopOn != on)
            FCommands.ToggleLoop();
    });
}

void TRemoteControl::SetShuffle(bool on) {
    Run([this, on] {
        if (FState.ShuffleOn != on)
            FCommands.ToggleShuffle();
    });
}

void TRemoteControl::SeekBy(std::int64_t offsetMs) {
    Run([this, offsetMs] {
        if (!State().CanSeek)
            return;
        // Counting from the owed target makes quick steps add up: with 20000 owed, a further +5000
        // owes 25000, wherever playback still is.
        const std::int64_t target = PositionAfterOwedSeek() + offsetMs;
        // In an entry of 200000 ms, +5000 from 198000 gives 203000 and goes to the next entry,
        // while a target of exactly 200000 is still a seek. Going back, 3000 - 5000 is held at 0.
        if (target > FPlayer.Length())
            FCommands.Next();
        else
            SeekTo(std::max<std::int64_t>(0, target));
    });
}

void TRemoteControl::SetPosition(std::uint64_t serial, std::int64_t positionMs) {
    Run([this, serial, positionMs] {
        const TRemoteState state = State();
        // A request made for an earlier track carries another serial and is ignored. A position
        // outside 0 .. LengthMs is ignored too, not clamped.
        if (!state.CanSeek || serial != state.Serial || positionMs < 0 ||
            positionMs > state.LengthMs)
            return;
        SeekTo(positionMs);
    });
}

void TRemoteControl::SeekTo(std::int64_t positionMs) {
    // The target is recorded together with its file, so that it can be dropped if another entry is
    // opened before it runs.
    FOwedSeek = positionMs;
    FOwedSeekFile = FPlayer.FileName();
    // Of five seeks queued together, the first runs and posts the mark, the next four only replace
    // each other here, and the mark then runs the fifth.
    if (FSeekMarkQueued && InEventLoop())
        return;
    RunOwedSeek();
}

void TRemoteControl::RunOwedSeek() {
    if (!FOwedSeek)
        return;
    const std::int64_t positionMs = *FOwedSeek;
    // Cleared before the handler runs, so a seek that fails is not tried again at the next mark.
    FOwedSeek.reset();
    if (FPlayer.FileName() != FOwedSeekFile)
        return;
    // Posted before the thumb moves, so the mark stands behind the calls already waiting but ahead
    // of events that the seek itself posts.
    if (!FSeekMarkQueued && InEventLoop()) {
        FSeekMarkQueued = true;
        QCoreApplication::postEvent(this, new QEvent(SeekBacklogMark));
    }
    // The thumb goes first, because the handler takes the new position from it.
    FTrackBar.SetPosition(static_cast<int>(positionMs));
    FCommands.TrackBarChange();
    ++FJumps;
}

std::int64_t TRemoteControl::PositionAfterOwedSeek() const {
    // A seek owed to another file will be dropped by RunOwedSeek, so it does not count here.
    if (FOwedSeek && FPlayer.FileName() == FOwedSeekFile)
        return *FOwedSeek;
    return FPlayer.Position();
}

bool TRemoteControl::event(QEvent* event) {
    if (event->type() != SeekBacklogMark)
        return QObject::event(event);
    // Cleared before the owed seek runs, so that RunOwedSeek can post a new mark and calls still
    // arriving are held back in turn.
    FSeekMarkQueued = false;
    if (FOwedSeek)
        Run([this] { RunOwedSeek(); });
    return true;
}

void TRemoteControl::Raise() {
    Run([this] {
        // ToggleWindow would hide a visible window, so it is called only for a hidden one.
        if (FState.WindowHidden()) {
            FCommands.ToggleWindow();
            return;
        }
        // Only the minimized flag is removed; a maximized window comes back maximized.
        FWindow.setWindowState(FWindow.windowState() & ~Qt::WindowMinimized);
        FWindow.raise();
        FWindow.activateWindow();
    });
}

void TRemoteControl::Quit() {
    Run([this] { FCommands.Exit(); });
}

void TRemoteControl::OpenFiles(const std::vector<std::string>& paths) {
    Run([this, &paths] { FCommands.OpenFiles(paths); });
}

void TRemoteControl::SetVolume(double volume) {
    Run([this, volume] {
        // clamp lets a NaN through, and lround has no meaningful result for it, so it is refused
        // first.
        if (!FCommands.SetVolume || !std::isfinite(volume))
            return;
        // 0.256 becomes 26, and 1.7 is held at 100.
        FCommands.SetVolume(static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * 100)));
    });
}

void TRemoteControl::ReadTagsFrom(const TPlaylistTags& tags) {
    FTags = &tags;
    connect(&tags, &TPlaylistTags::TagsArrived, this, &TRemoteControl::Notice);
}

// Though const, this also updates the remembered row, serial and path, which later calls fall back
// on.
TRemoteState TRemoteControl::State() const {
    const TMediaPlayer& player = FPlayer;
    TRemoteState state;
    const TMPModes mode = player.Mode();
    // An owed seek is reported as if done, so the position does not seem to fall back during a
    // burst.
    state.PositionMs = mode == mpNotReady ? 0 : PositionAfterOwedSeek();
    // Taken from the steady clock, so a change of the system time does not disturb it.
    state.ClockMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - FStart)
                        .count();
    state.LengthMs = mode == mpNotReady ? 0 : player.Length();
    state.Status = RemoteStatusOf(mode, state.PositionMs, state.LengthMs);
    state.Loop = FState.LoopOn;
    state.Shuffle = FState.ShuffleOn;
    state.CanPlay = FState.PlayButton.isEnabled();
    state.CanPause = FState.PauseButton.isEnabled();
    state.CanGoNext = FState.NextButton.isEnabled();
    state.CanGoPrevious = FState.PreviousButton.isEnabled();
    state.CanSeek = FTrackBar.isEnabled() && mode != mpNotReady && state.LengthMs > 0;
    state.Jumps = FJumps;
    if (FState.Volume)
        state.Volume = FState.Volume() / 100.0;
    // With nothing open, the serial, caption, tags and path keep their defaults.
    if (mode == mpNotReady)
        return state;

    // The open entry's row: the current one when it still holds the file, else the one seen
    // before, which may have moved.
    const TListItems& items = FRows;
    const int current = FState.CurrentIndex;
    const TListItem* row = nullptr;
    // The index may be out of range or name a row with another file, so both are checked before
    // the row is taken.
    if (current >= 0 && current < items.Count() &&
        items.Item(current)->SubItem(0) == player.FileName())
        row = items.Item(current);
    else if (FPlayingRow && FPlayingRow->SubItem(0) == player.FileName())
        row = FPlayingRow;
    if (row) {
        FPlayingRow = row;
        FPlayingSerial = row->Serial();
        FPlayingPath = player.FileName();
    } else if (FPlayingPath != player.FileName()) {
        // Open, but its row has gone before it was ever seen: still a track, of no row.
        FPlayingSerial = 0;
    }
    // Still the former serial when the row was deleted but its file is open; 0 when the file was
    // never seen in a row.
    state.Serial = FPlayingSerial;
    state.Caption = row ? std::string(row->Caption()) : FState.NowPlaying;
    if (row && FTags)
        if (const std::optional<TTagText> tags = FTags->TextOf(*row)) {
            state.Title = tags->Title;
            state.Artist = tags->Artist;
            state.Album = tags->Album;
            state.AlbumArtist = tags->AlbumArtist;
            state.TrackNumber = static_cast<int>(tags->Track);
            state.TagLengthMs = tags->LengthMs;
        }
    state.Path = player.FileName();
    return state;
}
