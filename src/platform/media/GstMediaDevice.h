#pragma once

#include "platform/media/MediaDevice.h"

#include <memory>
#include <string>

// The media device over GStreamer's playbin: it picks a demuxer and decoders from the file's
// type, plays sound through audioSink and shows video through videoSink, each a GStreamer
// element description ("fakesink sync=true"), or AutomaticSink for the desktop's own output,
// with video in a window of its own. Create and use it on the GUI thread, which must run a Qt
// event loop for notices to arrive.
class GstMediaDevice : public MediaDevice {
public:
    static inline const std::string AutomaticSink = "auto";

    // How long an open may wait for the medium to become ready before it counts as failed.
    static constexpr int OpenWaitMs = 3000;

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

    struct TImpl;

private:
    std::unique_ptr<TImpl> FImpl;
};
