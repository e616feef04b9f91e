// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Pieces of the GStreamer media device that hold no state of the device: set-up, sinks, the
// checks a path passes before it reaches a pipeline, and work that must not hold the GUI thread.
#include <gst/gst.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace gstsupport {

// Initialises GStreamer and the project's choice of elements, once per process.
void InitialiseOnce();

constexpr GstClockTime MsToClock(int ms) {
    return static_cast<GstClockTime>(ms) * GST_MSECOND;
}
int ClockToMs(gint64 time);

// The file uri of path; raises EMCIDeviceError when path cannot be one.
std::string ToUri(const std::string& path);
// The processor time the process has used, in seconds.
double ProcessorSeconds();

// The error's text, or fallback when there is none; the error is freed.
std::string TakeText(GError*& error, const char* fallback);
// The text of an error message; the message is freed.
std::string TakeErrorText(GstMessage* message);

// A sink made from an element description, one element or a chain ("audioconvert ! filesink
// location=x"), as a bin with a ghost sink pad. Raises EMCIDeviceError when it cannot be made.
GstElement* MakeSinkBin(const std::string& description);

// Why path cannot be played as a file: empty when it is a regular file, otherwise a text for
// the person. It may block on a stalled file system, so call it away from the GUI thread.
std::string NotARegularFile(const std::string& path);

// A path by which the system opens a file whatever the length of its real path: the real one
// when the system takes it at once, else "/proc/self/fd/N/name" through a descriptor of the
// file's folder, opened piece by piece and held for as long as this lives. A folder that cannot
// be opened leaves the real path, so that its open fails with the system's own reason.
class TReachablePath {
public:
    explicit TReachablePath(const std::string& path);
    ~TReachablePath();
    TReachablePath(const TReachablePath&) = delete;
    TReachablePath& operator=(const TReachablePath&) = delete;

    // The path to hand to GStreamer and to the checks before it; valid while this lives.
    const std::string& Path() const { return FPath; }

private:
    int FFolder = -1;
    std::string FPath;
};

// Connected to playbin's source-setup: AIFF files are read in push mode. In pull mode the AIFF
// parser starts streaming from its always-present pad while the decoder bin is still linking
// that pad, and a first buffer that loses the race ends preroll with "not-linked".
void OnSourceSetup(GstElement* playbin, GstElement* source, gpointer);

// Runs work on a thread of its own and waits at most wait for its result. nullopt means the wait
// ran out: the work then finishes alone, and whenAbandoned runs on its thread after it. When no
// thread can be started the work runs on the calling thread, without a bound. The thread holds
// only what work and whenAbandoned hold: it may outlive the caller, and the program's end.
std::optional<std::string> RunBounded(std::function<std::string()> work,
                                      std::function<void()> whenAbandoned,
                                      std::chrono::milliseconds wait);

// Takes element to NULL and drops the caller's reference on a bounded thread: a pipeline stuck in
// a plugin must not hold up whoever lets it go. Waits at most 3 s.
void ReleaseElementBounded(GstElement* element);

} // namespace gstsupport
