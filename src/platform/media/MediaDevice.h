#pragma once

#include "platform/Exceptions.h"

#include <functional>
#include <string>

// The states a medium can be in, in the order the player reports them.
enum TMPModes { mpNotReady, mpStopped, mpPlaying, mpRecording, mpSeeking, mpPaused, mpOpen };

// How a play with notification ended.
enum TMPNotifyValues { nvSuccessful, nvSuperseded, nvAborted, nvFailure };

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
    // is notified as aborted. Does nothing when nothing is open.
    virtual void Seek(int ms) = 0;
    // mpNotReady with nothing open, mpPlaying while a play is pending, mpStopped otherwise.
    virtual TMPModes Mode() const = 0;

    // Starts playing from the current position, or from 0 when the position is at the end, and
    // returns at once. Reaching the end gives one nvSuccessful notice; a pending play that a new
    // play replaces is notified as nvSuperseded. Raises EMCIDeviceError when nothing is open.
    virtual void Play() = 0;
    // Stops at the current position and waits until stopped; the medium stays open. A pending
    // play is notified as nvAborted; a stop while nothing plays does nothing.
    virtual void Stop() = 0;
};
