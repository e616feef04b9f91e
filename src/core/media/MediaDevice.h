// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text/Exceptions.h"

#include <cstdint>
#include <functional>
#include <string>

// The states a medium can be in, in the order the player reports them.
enum TMPModes { mpNotReady, mpStopped, mpPlaying, mpRecording, mpSeeking, mpPaused, mpOpen };

// How a play with notification ended.
enum TMPNotifyValues { nvSuccessful, nvSuperseded, nvAborted, nvFailure };

// How ReplayGain tags set the level of each file.
enum class TReplayGainMode { Off, Track, Album, Auto };

struct TReplayGain {
    TReplayGainMode Mode = TReplayGainMode::Off;
    // Added to the gain of tagged files.
    double PreAmpDb = 0;
    // The gain of files without tags.
    double FallbackDb = 0;
};

// Auto takes the album's gain unless the order is shuffled: shuffled, tracks of different albums
// meet, so each is heard at its own gain.
constexpr TReplayGainMode EffectiveGainMode(TReplayGainMode mode, bool shuffleOn) {
    if (mode != TReplayGainMode::Auto)
        return mode;
    return shuffleOn ? TReplayGainMode::Track : TReplayGainMode::Album;
}

// A medium could not be opened or driven; the text is the device's own.
class EMCIDeviceError : public Exception {
public:
    using Exception::Exception;
};

// The media-control contract: at most one open medium, positions and lengths in milliseconds.
// Every member is called on the thread that created the device (the GUI thread), and every
// notice is delivered on that thread too, later, from its event loop, never from inside a call.
class MediaDevice {
public:
    using TNoticeSink = std::function<void(TMPNotifyValues)>;

    virtual ~MediaDevice() = default;

    // Where notices of plays go. One sink at a time; set it before the first play.
    virtual void SetNoticeSink(TNoticeSink sink) = 0;

    // Closes the open medium (a pending play of it is never notified as successful), then opens
    // path as a file and waits, for a bounded time, until it is ready and stopped at 0. On
    // failure nothing is open and EMCIDeviceError carries the device's text.
    virtual void Open(const std::string& path) = 0;
    // Closes the open medium, if any.
    virtual void Close() = 0;

    // Length of the open medium; 0 when nothing is open or the length is unknown.
    virtual int Length() const = 0;
    // The current position, from 0 to the length; 0 when nothing is open.
    virtual int Position() const = 0;
    // Moves to ms (clamped to the medium) and leaves the medium stopped there; a pending play
    // is notified as aborted. Does nothing when nothing is open. At the very end (ms at or past
    // a known length) nothing is left to play: see Play.
    virtual void Seek(int ms) = 0;
    // mpNotReady with nothing open, mpPlaying while a play is pending, mpStopped otherwise.
    virtual TMPModes Mode() const = 0;

    // Starts playing from the current position, or from 0 when a play ended at the end, and
    // returns at once. Reaching the end gives one nvSuccessful notice; a pending play that a new
    // play replaces is notified as nvSuperseded. After a seek to the end the play reaches the
    // end at once: the same one nvSuccessful notice follows, as for a natural end, and the play
    // after it starts from 0. Raises EMCIDeviceError when nothing is open.
    virtual void Play() = 0;
    // Stops at the current position and waits until stopped; the medium stays open. A pending
    // play is notified as nvAborted; a stop while nothing plays does nothing.
    virtual void Stop() = 0;

    // Whether the open medium has a picture; false with nothing open.
    virtual bool HasVideo() const = 0;
    // The native window (an X11 window id) video is drawn into from the next open on; 0 lets
    // the video sink open a window of its own.
    virtual void SetVideoWindow(std::uintptr_t handle) = 0;

    // Gapless changes between entries: on by default. Off, every entry is opened afresh after
    // the end of the one before, and a hint is ignored.
    virtual void SetGapless(bool on) = 0;
    virtual bool Gapless() const = 0;
    // The file the program will open next if the open medium plays to its natural end; empty
    // for none. Open forgets the hint, so give it after each open (and again whenever the
    // choice changes). May take as long as an open's bounded wait to look at the file; a file
    // that is not sound only is not used. Audible only at the end: if the hinted file is
    // running when the end is notified, an Open of the same path from the notice handler takes
    // it over without a gap; any other reaction ends it.
    virtual void SetNextHint(const std::string& path) = 0;

    // The volume as a slider's position from 0 to 1; the gain is its cube, so half way sounds
    // half as loud (x0.125). Applied at once and kept for every medium after; 1 by default.
    virtual void SetVolume(double level) = 0;
    virtual double Volume() const = 0;
    // Silence without losing the volume; kept for every medium after.
    virtual void SetMuted(bool muted) = 0;
    virtual bool Muted() const = 0;
    // How ReplayGain tags set each file's level; Auto is taken as Album, so resolve it with
    // EffectiveGainMode first. Applied at once and kept for every medium after; Off by default.
    virtual void SetReplayGain(const TReplayGain& gain) = 0;
    virtual TReplayGain ReplayGain() const = 0;
};
