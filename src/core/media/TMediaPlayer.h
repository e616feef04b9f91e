#pragma once

#include "core/media/MediaDevice.h"

#include <QObject>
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

    // Opens FileName, closing the open medium first; raises EMCIDeviceError on failure.
    void Open();
    int Length() const { return FDevice.Length(); }
    int Position() const { return FDevice.Position(); }
    void SetPosition(int ms) { FDevice.Seek(ms); }
    TMPModes Mode() const { return FDevice.Mode(); }
    // Plays with notification: OnNotify follows when the play ends, however it ends.
    void Play() { FDevice.Play(); }
    void Stop() { FDevice.Stop(); }
    // The entry after this one, for a change without a gap; see MediaDevice::SetNextHint.
    void SetNextHint(const std::string& path) { FDevice.SetNextHint(path); }
    bool Gapless() const { return FDevice.Gapless(); }
    void SetGapless(bool on) { FDevice.SetGapless(on); }
    // Whether the open medium has a picture, and the native window it is drawn into.
    bool HasVideo() const { return FDevice.HasVideo(); }
    void SetVideoWindow(std::uintptr_t handle) { FDevice.SetVideoWindow(handle); }
    // The volume as a slider's position from 0 to 1 (cubic), mute, and ReplayGain; kept by the
    // device across every change of entry.
    void SetVolume(double level) { FDevice.SetVolume(level); }
    double Volume() const { return FDevice.Volume(); }
    void SetMuted(bool muted) { FDevice.SetMuted(muted); }
    bool Muted() const { return FDevice.Muted(); }
    void SetReplayGain(const TReplayGain& gain) { FDevice.SetReplayGain(gain); }
    // The result of the notice that raised the latest OnNotify.
    TMPNotifyValues NotifyValue() const { return FNotifyValue; }

Q_SIGNALS:
    void OnNotify();

private:
    MediaDevice& FDevice;
    std::string FFileName;
    TMPTimeFormats FTimeFormat = tfMilliseconds;
    TMPNotifyValues FNotifyValue = nvSuccessful;
};
