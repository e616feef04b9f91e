// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The device's one playbin and what its streaming threads share with the GUI thread.
#include <gst/gst.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

enum class TReplayGainMode;

// What a streaming thread reports to the device, handed over to the GUI thread by the device.
class TPlaybinListener {
public:
    virtual ~TPlaybinListener() = default;
    // An end of stream, a stream's start (numbered from 1 over the playbin's life) or an error
    // of the playing file; any thread. stamp is the listener's own, from Stamp().
    virtual void OnEndOfStream(std::uint64_t stamp) = 0;
    virtual void OnStreamStart(std::uint64_t stamp, int number) = 0;
    virtual void OnStreamError(std::uint64_t stamp, std::string text) = 0;
    // An error of the file queued to follow the playing one; any thread.
    virtual void OnQueuedFailed() = 0;
    // The playing file is about to run dry: the uri of the file to follow it, or empty; a
    // streaming thread, so only hand over what is ready.
    virtual std::string NextUri(int nextStream) = 0;
    virtual std::uint64_t Stamp() const = 0;
};

// A stream's start that is told once the sink renders its first sample; PreviousEnd is the
// running time at which the stream before it ends.
struct TDueStart {
    int Number;
    GstClockTime PreviousEnd;
};

// Shared by the playbin's callbacks and the device; outlives both, so a callback that runs
// while the device lets the pipeline go finds no listener instead of a dangling one.
struct TPlaybinRelay {
    std::mutex Lock;
    TPlaybinListener* Listener = nullptr;
    // An open in progress collects errors here instead of reporting them as stream errors.
    bool Opening = false;
    // Counts the opens; each decoder bin is marked with the count of the open that made it.
    std::atomic<int> Opens{0};
    std::optional<std::string> OpenError;
    std::condition_variable ErrorCame;
    std::atomic<int> StreamStarts{0};
    std::atomic<std::uintptr_t> VideoWindow{0};
    // The uri queued to follow the playing file, so that its errors are told apart.
    std::string QueuedUri;
    // The device is still choosing the file to follow the playing one: a short file asks for it
    // as soon as it is opened (or as soon as it follows another), and the ask waits, a bounded
    // time, rather than end the file with a gap. Set from an open with a hint to come, and from
    // each hand-over of a queued file, which the device takes over and hints after in its turn.
    bool HintPending = false;
    // A queued file was handed over and the device has not taken it over yet.
    bool HandoverPending = false;
    // Bumped when whatever waits may not be answered any more (the medium changes).
    std::uint64_t AsksCancelled = 0;
    int AsksWaiting = 0;
    std::chrono::milliseconds HintWait{0};
    std::condition_variable HintSettled;
    // Each stream starts at the fallback gain (as a tag, given less the pre-amp the gain stage
    // adds), so that an untagged file never keeps the gain of the tagged one before it.
    std::atomic<double> StartGainDb{0};
    // With ReplayGain off, the streams' own gain tags are dropped.
    std::atomic<bool> GainOff{true};
    std::atomic<bool> StartGainDue{false};
    // The mode or a dB changed: the gain stage is told again before the next sample, so the
    // playing stream takes the change at once.
    std::atomic<bool> GainDue{false};
    std::atomic<bool> SendingStartGain{false};
    // The gain tags of the playing stream as the file gave them (none yet: unset); kept while
    // they are withheld from the gain stage, so that a later change of mode can apply them.
    struct TStreamGains {
        std::optional<double> TrackGain, TrackPeak, AlbumGain, AlbumPeak, ReferenceLevel;
    };
    TStreamGains StreamGains; // under Lock
    // The running time at which the last sample on its way to the sink ends (none since an
    // open or a flush: GST_CLOCK_TIME_NONE), and where the stream before the one that started
    // last ended: a stream's start passes the sink as soon as the last samples before it are
    // taken, which with long buffers is well before they are heard, so its start is told when
    // the sink renders its first sample.
    std::atomic<GstClockTime> LastEnd{GST_CLOCK_TIME_NONE};
    std::atomic<GstClockTime> PreviousEnd{GST_CLOCK_TIME_NONE};
    GstSegment Segment{}; // the gain stage's streaming thread only
    // The starts passed to the sink and not told yet, oldest first, under Lock; whether the
    // pipeline plays, and a count of the times their checks were armed.
    std::deque<TDueStart> DueStarts;
    bool Playing = false;
    std::uint64_t StartChecksArmed = 0;
};

// One playbin with its sinks, its callbacks and the bounded operations that change its state.
class TPlaybin {
public:
    // Raises EMCIDeviceError when playbin or a sink cannot be made.
    TPlaybin(const std::string& audioSink, const std::string& videoSink,
             TPlaybinListener& listener);
    // Lets the pipeline go; a stuck one is finished on its own thread.
    ~TPlaybin();
    TPlaybin(const TPlaybin&) = delete;
    TPlaybin& operator=(const TPlaybin&) = delete;

    // Checks that path is a regular file and prerolls uri paused. Empty on success, else the
    // failure's text; nullopt when the wait ran out, after which the playbin is stuck and must
    // be let go.
    // With expectHint, the file's ask for the one to follow it waits, from the start of its
    // preroll, until SetHintPending(false).
    std::optional<std::string> Load(const std::string& path, const std::string& uri,
                                    std::chrono::milliseconds wait, bool expectHint);
    // Back to READY, streaming threads stopped; false when that did not finish in time.
    bool Unload(std::chrono::milliseconds wait);

    GstElement* Element() const { return FElement; }
    TPlaybinRelay& Relay() const { return *FRelay; }
    int DurationMs() const;
    int PositionMs() const;
    bool HasVideo() const;
    // The level stage: linear gain and mute, and the ReplayGain stage.
    void SetLevel(double linear, bool muted);
    void SetGain(TReplayGainMode mode, double preAmpDb, double fallbackDb);
    // Whether the file to follow the playing one is still being chosen: while it is, the
    // playing file's ask for it waits, for at most wait, instead of finding none. Any thread.
    void SetHintPending(bool pending, std::chrono::milliseconds wait = {});
    // The file handed over last has been taken over: its own ask waits only for the hint now.
    void EndHandover();
    // Something else happens to the medium: an ask that waits gets no file. Any thread.
    void CancelAsks();

private:
    // Runs work on the playbin away from the calling thread, at most wait plus a margin.
    std::optional<std::string> Run(std::function<std::string(GstElement*)> work,
                                   std::chrono::milliseconds wait);

    GstElement* FElement = nullptr;
    GstElement* FGain = nullptr;
    GstElement* FLimiter = nullptr;
    GstElement* FVolume = nullptr;
    std::shared_ptr<TPlaybinRelay> FRelay;
    bool FStuck = false;
};
