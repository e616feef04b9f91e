// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/media/MediaDevice.h"

#include <QObject>
#include <functional>
#include <string>

enum TMPTimeFormats { tfMilliseconds };

// The invisible media player the main window drives: it names the file the next open opens,
// keeps the result of the last notice and raises OnNotify for it. The device does the work.
// GUI thread only.
class TMediaPlayer : public QObject {
    Q_OBJECT
public:
    TMediaPlayer(MediaDevice& device, QObject* parent = nullptr);
    ~TMediaPlayer() override;

    const std::string& FileName() const { return FFileName; }
    void SetFileName(std::string fileName) { FFileName = std::move(fileName); }
    // Lengths and positions are always in milliseconds; the format is kept for callers that set it.
    TMPTimeFormats TimeFormat() const { return FTimeFormat; }
    void SetTimeFormat(TMPTimeFormats format) { FTimeFormat = format; }

    // Opens FileName, closing the open medium first; raises EMCIDeviceError on failure. An owed
    // open is superseded by it and dropped.
    void Open();
    // An open the owner puts off (of the file named since): until it has run, every use of the
    // player but naming its file, its time format and its last notice runs it first, once, so
    // nothing reads or drives a medium that is about to be replaced. Empty withdraws it.
    void OweOpen(std::function<void()> open) { FOwedOpen = std::move(open); }
    bool OpenOwed() const { return static_cast<bool>(FOwedOpen); }
    // Runs the owed open now, if there is one.
    void Settle() const;
    int Length() const { return Settled().Length(); }
    int Position() const { return Settled().Position(); }
    void SetPosition(int ms) { Settled().Seek(ms); }
    TMPModes Mode() const { return Settled().Mode(); }
    // Plays with notification: OnNotify follows when the play ends, however it ends.
    void Play() { Settled().Play(); }
    void Stop() { Settled().Stop(); }
    // The entry after this one, for a change without a gap; see MediaDevice::SetNextHint.
    void SetNextHint(const std::string& path) { Settled().SetNextHint(path); }
    bool Gapless() const { return Settled().Gapless(); }
    void SetGapless(bool on) { Settled().SetGapless(on); }
    // Whether the open medium has a picture, and the native window it is drawn into.
    bool HasVideo() const { return Settled().HasVideo(); }
    void SetVideoWindow(std::uintptr_t handle) { Settled().SetVideoWindow(handle); }
    // The volume as a slider's position from 0 to 1 (cubic), mute, and ReplayGain; kept by the
    // device across every change of entry.
    void SetVolume(double level) { Settled().SetVolume(level); }
    double Volume() const { return Settled().Volume(); }
    void SetMuted(bool muted) { Settled().SetMuted(muted); }
    bool Muted() const { return Settled().Muted(); }
    void SetReplayGain(const TReplayGain& gain) { Settled().SetReplayGain(gain); }
    // The result of the notice that raised the latest OnNotify.
    TMPNotifyValues NotifyValue() const { return FNotifyValue; }

Q_SIGNALS:
    void OnNotify();

private:
    // The device once an owed open has run.
    MediaDevice& Settled() const;

    MediaDevice& FDevice;
    mutable std::function<void()> FOwedOpen;
    std::string FFileName;
    TMPTimeFormats FTimeFormat = tfMilliseconds;
    TMPNotifyValues FNotifyValue = nvSuccessful;
};
