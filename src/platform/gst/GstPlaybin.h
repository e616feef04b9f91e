// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The device's one playbin and what its streaming threads share with the GUI thread.
#include <gst/gst.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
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

// Shared by the playbin's callbacks and the device; outlives both, so a callback that runs
// while the device lets the pipeline go finds no listener instead of a dangling one.
struct TPlaybinRelay {
    std::mutex Lock;
    TPlaybinListener* Listener = nullptr;
    // An open in progress collects errors here instead of reporting them as stream errors.
    bool Opening = false;
    std::optional<std::string> OpenError;
    std::condition_variable ErrorCame;
    std::atomic<int> StreamStarts{0};
    std::atomic<std::uintptr_t> VideoWindow{0};
    // The uri queued to follow the playing file, so that its errors are told apart.
    std::string QueuedUri;
    // Each stream starts at the fallback gain (as a tag, given less the pre-amp the gain stage
    // adds), so that an untagged file never keeps the gain of the tagged one before it.
    std::atomic<double> StartGainDb{0};
    // With ReplayGain off, the streams' own gain tags are dropped.
    std::atomic<bool> GainOff{true};
    std::atomic<bool> StartGainDue{false};
    std::atomic<bool> SendingStartGain{false};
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
    std::optional<std::string> Load(const std::string& path, const std::string& uri,
                                    std::chrono::milliseconds wait);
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
