// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/remote/PlayerRemote.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QTimer;
class QWidget;
class TListItem;
class TListItems;
class TMediaPlayer;
class TPlaylistTags;
class TTrackBar;

// The window's own handlers that the remote runs, one for each of its commands.
struct TRemoteCommands {
    // Plays the focused entry (the Play button).
    std::function<void()> Play;
    // Pauses what plays (the Pause button).
    std::function<void()> Pause;
    // The next and the previous entry, by the sequencing rules.
    std::function<void()> Next;
    std::function<void()> Previous;
    // The loop's and the shuffle's toggles.
    std::function<void()> ToggleLoop;
    std::function<void()> ToggleShuffle;
    // Moves the open entry to where the track bar's thumb now is, as a move of the thumb does.
    std::function<void()> TrackBarChange;
    // The tray's window toggle: it shows a hidden window.
    std::function<void()> ToggleWindow;
    // Ends the program the way its Exit command does.
    std::function<void()> Exit;
    // Opens files handed over from outside the window (TKestrova::OpenGivenFiles).
    std::function<void(const std::vector<std::string>& paths)> OpenFiles;
    // Sets the volume control to volume (0 .. 100), as a move of its slider does.
    std::function<void(int volume)> SetVolume = {};
};

// What the remote reports of the window's state, read where the window keeps it; everything
// here must outlive the remote.
struct TRemoteWindowState {
    const bool& LoopOn;
    const bool& ShuffleOn;
    // The row of the current file, and the name the caption gives the entry that plays.
    const int& CurrentIndex;
    const std::string& NowPlaying;
    // Whether the program has the window hidden (in the tray).
    std::function<bool()> WindowHidden;
    // The transport buttons: the desktop may do what they let the user do.
    const QWidget& PlayButton;
    const QWidget& PauseButton;
    const QWidget& NextButton;
    const QWidget& PreviousButton;
    // The volume control's value, 0 .. 100; unset, the player has no volume of its own.
    std::function<int()> Volume = {};
};

// The player as the desktop's media controls drive and see it: each command is one of the
// window's own handlers run in the program's error guard, and the state is read from the rows,
// the media player and the window's state. Every change of that state is noticed through the
// window's commands, buttons and caption, the rows, the player, the track bar, the volume
// control and the display's tick. GUI thread only; what it is given must outlive it.
class TRemoteControl : public QObject, public TPlayerRemote, public TRemoteStateSource {
    Q_OBJECT
public:
    // window is the one Raise brings forward; its actions, buttons and caption announce changes.
    // Seeks go through the trackBar's thumb; tick is the progress display's timer.
    TRemoteControl(QWidget& window, TListItems& rows, TMediaPlayer& player, TTrackBar& trackBar,
                   QTimer& tick, TRemoteWindowState state, TRemoteCommands commands);

    void Play() override;
    void Pause() override;
    void PlayPause() override;
    void Stop() override;
    void Next() override;
    void Previous() override;
    void SetLoop(bool on) override;
    void SetShuffle(bool on) override;
    void SeekBy(std::int64_t offsetMs) override;
    void SetPosition(std::uint64_t serial, std::int64_t positionMs) override;
    void Raise() override;
    void Quit() override;
    void OpenFiles(const std::vector<std::string>& paths) override;
    void SetVolume(double volume) override;

    // The open entry's tags are read from tags, and their arrival is noticed; tags outlives the
    // remote. Unset, the state carries the caption alone.
    void ReadTagsFrom(const TPlaylistTags& tags);

    TRemoteState State() const override;
    void OnStateMayHaveChanged(std::function<void()> notice) override;

protected:
    bool event(QEvent* event) override;

private:
    void Run(const std::function<void()>& command);
    void Notice();
    // Moves the open entry to positionMs the way a move of the track bar's thumb does. Seeks
    // supersede each other: one asked for while the events queued at the last seek are still
    // being handled (a burst from the bus) is owed instead, replacing the one owed before, and
    // runs once that backlog is handled, so a burst seeks twice, not once per call.
    void SeekTo(std::int64_t positionMs);
    // Runs the owed seek, unless another entry was opened since it was asked for.
    void RunOwedSeek();
    // Where the entry is, or will be once the owed seek runs.
    std::int64_t PositionAfterOwedSeek() const;
    bool Playing() const;

    QWidget& FWindow;
    TListItems& FRows;
    TMediaPlayer& FPlayer;
    TTrackBar& FTrackBar;
    const TRemoteWindowState FState;
    const TRemoteCommands FCommands;
    std::function<void()> FNotice;
    const TPlaylistTags* FTags = nullptr;
    std::uint64_t FJumps = 0;
    std::optional<std::int64_t> FOwedSeek;
    std::string FOwedSeekFile;
    // An event posted when a seek ran, behind whatever was queued then.
    bool FSeekMarkQueued = false;
    // The row last seen playing, so that its serial stays the entry's after the rows move.
    mutable const TListItem* FPlayingRow = nullptr;
    mutable std::uint64_t FPlayingSerial = 0;
    mutable std::string FPlayingPath;
    std::chrono::steady_clock::time_point FStart = std::chrono::steady_clock::now();
};
