// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/media/MediaDevice.h"

#include <memory>
#include <string>

// The media device over one GStreamer playbin kept for the device's life: it picks a demuxer
// and decoders from the file's type, plays sound through audioSink and shows video through
// videoSink, each a GStreamer element description or chain ("fakesink sync=true",
// "audioconvert ! filesink location=out.raw"), or AutomaticSink for the desktop's own output.
// Create and use it on the GUI thread, which must run a Qt event loop for notices to arrive.
// Work that can block on a file (opening, closing, looking at a hinted file) runs on a thread
// of its own; a pipeline that does not answer within the bounded wait is given up and a new one
// is built for the next open.
class GstMediaDevice : public MediaDevice {
public:
    static inline const std::string AutomaticSink = "auto";

    // How long an open, a close or a look at a hinted file may take before it counts as failed.
    static constexpr int OpenWaitMs = 3000;
    // How long the position of a play may stand still, while the process keeps a processor
    // busy, before the play ends as failed.
    static constexpr int StallMs = 4000;

    GstMediaDevice(std::string audioSink, std::string videoSink);
    ~GstMediaDevice() override;
    GstMediaDevice(const GstMediaDevice&) = delete;
    GstMediaDevice& operator=(const GstMediaDevice&) = delete;

    void SetNoticeSink(TNoticeSink sink) override;
    void Open(const std::string& path) override;
    void Close() override;
    int Length() const override;
    int Position() const override;
    void Seek(int ms) override;
    TMPModes Mode() const override;
    void Play() override;
    void Stop() override;
    bool HasVideo() const override;
    void SetVideoWindow(std::uintptr_t handle) override;
    void SetGapless(bool on) override;
    bool Gapless() const override;
    void SetNextHint(const std::string& path) override;
    void SetVolume(double level) override;
    double Volume() const override;
    void SetMuted(bool muted) override;
    bool Muted() const override;
    void SetReplayGain(const TReplayGain& gain) override;
    TReplayGain ReplayGain() const override;

    // How many playbins the looks at hinted files have built over the device's life: one while
    // every look finished in time, however many entries were hinted. GUI thread.
    int HintPlaybinsBuilt() const;

    struct TImpl;

private:
    std::unique_ptr<TImpl> FImpl;
};
