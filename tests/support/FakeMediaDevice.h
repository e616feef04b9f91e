// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/media/MediaDevice.h"

#include <QObject>

#include <map>
#include <string>
#include <vector>

// The media-control contract over a clock the test advances. Files open when the test has given
// them a length; every other path fails like a missing file, or with the text the test set.
// Notices are queued like the real device's and reach the sink from the event loop. With gapless
// on, a play that reaches its end with a hint of a file that opens goes on into that file: the
// successful notice then comes with it running, and an Open of it from the handler takes it
// over (recorded in TakenOver) instead of opening afresh.
class TFakeMediaDevice : public MediaDevice {
public:
    static inline const std::string MissingFileText = "Resource not found.";

    // Lengths of the files that open, in milliseconds (0 for a medium without a length).
    std::map<std::string, int> Lengths;
    // Paths whose open fails with the given text.
    std::map<std::string, std::string> OpenErrors;
    // When set, plays never reach their end however far the clock moves.
    bool NeverEnds = false;
    // Paths that have a picture.
    std::map<std::string, bool> Videos;

    // Every open asked for, in order, every notice delivered, and every hint given.
    std::vector<std::string> Opened;
    std::vector<TMPNotifyValues> Notices;
    std::vector<std::string> Hints;
    // Opens that took over a hinted file already running, without a gap.
    std::vector<std::string> TakenOver;

    const std::string& NextHint() const { return FHint; }
    std::uintptr_t VideoWindow() const { return FVideoWindow; }

    // Moves the clock on; a play that reaches the end stops there and notifies nvSuccessful.
    // A play from a seek to the end needs no clock: its end comes from the event loop.
    void Advance(int ms);
    // Delivers the notices queued so far.
    static void DeliverNotices();

    const std::string& OpenPath() const { return FPath; }

    void SetNoticeSink(TNoticeSink sink) override { FSink = std::move(sink); }
    void Open(const std::string& path) override;
    void Close() override;
    int Length() const override { return FLength; }
    int Position() const override { return FPosition; }
    void Seek(int ms) override;
    TMPModes Mode() const override;
    void Play() override;
    void Stop() override;
    bool HasVideo() const override;
    void SetVideoWindow(std::uintptr_t handle) override { FVideoWindow = handle; }
    void SetGapless(bool on) override;
    bool Gapless() const override { return FGapless; }
    void SetNextHint(const std::string& path) override;
    void SetVolume(double level) override { FVolume = level < 0 ? 0 : level > 1 ? 1 : level; }
    double Volume() const override { return FVolume; }
    void SetMuted(bool muted) override { FMuted = muted; }
    bool Muted() const override { return FMuted; }
    void SetReplayGain(const TReplayGain& gain) override { FGain = gain; }
    TReplayGain ReplayGain() const override { return FGain; }

private:
    void Post(TMPNotifyValues value);
    bool HasVideoFile(const std::string& path) const;
    bool Interrupt();
    void EndAtOnce(unsigned play);

    TNoticeSink FSink;
    QObject FContext;
    bool FOpen = false;
    bool FPlaying = false;
    std::string FPath;
    int FLength = 0;
    int FPosition = 0;
    // A seek, not a play, put the medium at its end.
    bool FSeekedToEnd = false;
    // Counts the plays and what ends them, so a queued end knows whether its play still runs.
    unsigned FPlays = 0;
    bool FGapless = true;
    std::string FHint;
    // The hinted file running after a gapless end, until the notice's handler opens it.
    std::string FRunning;
    std::uintptr_t FVideoWindow = 0;
    double FVolume = 1;
    bool FMuted = false;
    TReplayGain FGain;
};
