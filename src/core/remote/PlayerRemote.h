// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/remote/RemoteState.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The commands the desktop may give the player from outside its window. Each runs the window's own
// handler for it inside the program's error guard, so an error is reported there and never
// reaches the caller. GUI thread only; none may be called while another is running.
class TPlayerRemote {
public:
    virtual ~TPlayerRemote() = default;

    // Starts or resumes the focused entry, or the playlist from its start when none is focused;
    // nothing while already playing.
    virtual void Play() = 0;
    // Pauses what plays; nothing otherwise.
    virtual void Pause() = 0;
    // Pause while playing, Play otherwise.
    virtual void PlayPause() = 0;
    // Pauses and goes back to the entry's start.
    virtual void Stop() = 0;
    virtual void Next() = 0;
    virtual void Previous() = 0;
    // Turns the playlist's loop or shuffle on or off as the window's toggles do; nothing when it is
    // already so.
    virtual void SetLoop(bool on) = 0;
    virtual void SetShuffle(bool on) = 0;
    // Moves within the open entry by offset; beyond its end acts as Next, before its start goes to
    // the start. Nothing when the entry cannot be moved in.
    virtual void SeekBy(std::int64_t offsetMs) = 0;
    // Moves to positionMs of the open entry when serial still names it and the position lies
    // within it; nothing otherwise.
    virtual void SetPosition(std::uint64_t serial, std::int64_t positionMs) = 0;
    // Shows the window (from the tray too) and brings it forward.
    virtual void Raise() = 0;
    // Ends the program the way its Exit command does.
    virtual void Quit() = 0;
    // Opens files handed over from outside, in their order: playlist files load, files and
    // folders are added and the first entry added plays. What plays goes on until then; nothing
    // at all changes when nothing can be taken.
    virtual void OpenFiles(const std::vector<std::string>& paths) = 0;
    // Sets the player's volume, 0 .. 1 (beyond it, the nearest end), as its own control does;
    // nothing when it has none or volume is not a number.
    virtual void SetVolume(double volume) = 0;
};

// Where the desktop's view of the player comes from. GUI thread only.
class TRemoteStateSource {
public:
    virtual ~TRemoteStateSource() = default;

    // The player as it is now.
    virtual TRemoteState State() const = 0;
    // Registers the one function called whenever State may have changed; it may be called many
    // times in one event-loop turn and must only take note, not publish.
    virtual void OnStateMayHaveChanged(std::function<void()> notice) = 0;
};
