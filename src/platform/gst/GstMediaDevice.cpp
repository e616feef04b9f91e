// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gst/GstMediaDevice.h"

#include "platform/gst/GstPlaybin.h"
#include "platform/gst/GstSoundProbe.h"
#include "platform/gst/GstSupport.h"

#include <gst/audio/streamvolume.h>

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <memory>
#include <utility>

using namespace gstsupport;

namespace {

constexpr std::chrono::milliseconds OpenWait{GstMediaDevice::OpenWaitMs};
// Waits a stopped or seeking medium may take to settle before the call returns regardless.
constexpr GstClockTime SettleWait = 2 * GST_SECOND;
// Right after a change of file the position can still be the previous file's.
constexpr int StalePositionMs = 500;
constexpr int WatchdogTickMs = 250;

} // namespace

struct GstMediaDevice::TImpl : TPlaybinListener {
    // Lives on the GUI thread: queued calls to it are how streaming threads reach that thread,
    // and its destruction discards whatever is still queued.
    QObject Context;
    std::string AudioSink;
    std::string VideoSink;
    std::unique_ptr<TPlaybin> Bin;
    // Looks at each hinted file before it may be queued; kept for the device's life.
    TSoundProbe Probe;
    TNoticeSink Sink;
    std::uintptr_t VideoWindow = 0;
    double Level = 1;
    bool Muted = false;
    TReplayGain Gain;

    // The open medium; GUI thread only.
    bool IsOpen = false;
    std::string Path;
    // How the pipeline reaches Path, held while it is open.
    std::shared_ptr<const TReachablePath> Reach;
    mutable int LengthMs = 0;
    bool Video = false;
    bool Playing = false;
    bool AtEnd = false;
    // A seek, not a play, put the medium at its end: the next play has nothing left to play.
    bool SeekedToEnd = false;
    // The pipeline holds another file than Path (a next file nobody took, or one that failed),
    // so the next play or seek loads Path again.
    bool NeedsReload = false;
    // Bumped by every play, stop, seek and close. Streaming threads stamp each event with the
    // value they see, so an end that belongs to an earlier play is recognised and dropped.
    std::atomic<quint64> Generation{0};

    // The gapless hand-over. The hint is read by a streaming thread, so it is guarded.
    mutable std::mutex HintLock;
    bool GaplessOn = true;
    bool QueueAllowed = false;
    std::string HintPath;
    std::string HintUri; // empty when the hinted file may not be queued
    std::shared_ptr<const TReachablePath> HintReach;
    std::string QueuedPath;
    // Held from the queue until the file is taken over or given up, since it is opened late.
    std::shared_ptr<const TReachablePath> QueuedReach;
    int QueuedStream = 0;
    // GUI thread only: the queued file runs and waits, during the end notice, to be taken over.
    std::optional<std::string> Running;
    std::shared_ptr<const TReachablePath> RunningReach;
    bool QueuedFailed = false;
    QElapsedTimer SinceSwitch;
    // Counts the opens, so that the end of an earlier open's turn does not settle a later hint.
    quint64 HintTurn = 0;

    // Ends a play whose position stands still while the process keeps a processor busy.
    QTimer Watchdog;
    int LastPosition = -1;
    QElapsedTimer SinceMove;
    double ProcessorAtMove = 0;

    TImpl() {
        Watchdog.setInterval(WatchdogTickMs);
        QObject::connect(&Watchdog, &QTimer::timeout, &Context, [this] { OnWatchdog(); });
    }

    // Streaming threads.
    std::uint64_t Stamp() const override { return Generation.load(); }
    void OnEndOfStream(std::uint64_t stamp) override {
        Queue([this, stamp] { OnStreamEnd(stamp, nvSuccessful); });
    }
    void OnStreamError(std::uint64_t stamp, std::string) override {
        Queue([this, stamp] { OnStreamEnd(stamp, nvFailure); });
    }
    void OnStreamStart(std::uint64_t stamp, int number) override {
        Queue([this, stamp, number] { OnSwitch(stamp, number); });
    }
    void OnQueuedFailed() override {
        Queue([this] {
            QueuedFailed = true;
            NeedsReload = true;
        });
    }
    std::string NextUri(int nextStream) override {
        std::lock_guard lock(HintLock);
        if (!QueueAllowed || HintUri.empty() || !QueuedPath.empty())
            return {};
        QueuedPath = HintPath;
        QueuedReach = HintReach;
        QueuedStream = nextStream;
        return HintUri;
    }

    template <typename F> void Queue(F&& call) {
        QMetaObject::invokeMethod(&Context, std::forward<F>(call), Qt::QueuedConnection);
    }

    // Notices of interrupted plays arrive like every other notice: later, from the event loop.
    void Post(TMPNotifyValues value) {
        Queue([this, value] {
            if (Sink)
                Sink(value);
        });
    }

    // Ends the pending play, if any, so that nothing stamped before now is delivered for it.
    // Returns whether a play was pending.
    bool Interrupt() {
        ++Generation;
        const bool wasPlaying = Playing;
        Playing = false;
        Watchdog.stop();
        return wasPlaying;
    }

    void Pause() { gst_element_set_state(Bin->Element(), GST_STATE_PAUSED); }

    void SeekTo(GstClockTime position) {
        gst_element_seek_simple(
            Bin->Element(), GST_FORMAT_TIME,
            static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
            static_cast<gint64>(position));
    }

    void OnStreamEnd(std::uint64_t stamp, TMPNotifyValues value) {
        if (!Playing || stamp != Generation.load())
            return;
        EndPlay(value);
    }

    void EndPlay(TMPNotifyValues value) {
        Interrupt();
        AtEnd = value == nvSuccessful;
        Pause();
        if (Sink)
            Sink(value);
    }

    // A stream started; when it is the queued file, the playing one has reached its end.
    void OnSwitch(std::uint64_t stamp, int number) {
        std::string path;
        std::shared_ptr<const TReachablePath> reach;
        {
            std::lock_guard lock(HintLock);
            if (QueuedPath.empty() || number != QueuedStream)
                return;
            path = std::exchange(QueuedPath, {});
            reach = std::exchange(QueuedReach, {});
        }
        SinceSwitch.start();
        if (Playing && stamp == Generation.load()) {
            Interrupt();
            Running = path;
            RunningReach = reach;
            if (Sink)
                Sink(nvSuccessful);
            if (!Running)
                return;
            Running.reset();
            RunningReach.reset();
        }
        // Nobody took the next file: hold at the end of the one that ended.
        ReleaseAsk();
        Pause();
        AtEnd = true;
        NeedsReload = true;
    }

    void OnWatchdog() {
        if (!Playing) {
            Watchdog.stop();
            return;
        }
        const int position = Position();
        if (position != LastPosition) {
            LastPosition = position;
            SinceMove.start();
            ProcessorAtMove = ProcessorSeconds();
        }
        // The next file failed after it was queued, so no end of stream will come: the
        // playing file ends where it stops.
        if (QueuedFailed && (position >= LengthMs || SinceMove.elapsed() >= 4 * WatchdogTickMs)) {
            EndPlay(nvSuccessful);
            return;
        }
        const qint64 still = SinceMove.elapsed();
        if (still >= StallMs &&
            ProcessorSeconds() - ProcessorAtMove >= 0.5 * static_cast<double>(still) / 1000.0)
            EndPlay(nvFailure);
    }

    void StartWatchdog() {
        LastPosition = -1;
        Watchdog.start();
    }

    int Position() const {
        if (!IsOpen || !Bin)
            return 0;
        if (AtEnd)
            return LengthMs;
        const int ms = Bin->PositionMs();
        if (LengthMs > 0 && ms > LengthMs)
            return SinceSwitch.isValid() && SinceSwitch.elapsed() < StalePositionMs ? 0 : LengthMs;
        return ms;
    }

    // From an open to the end of the event loop's turn, the one that opened gives its hint:
    // a file short enough to ask for the next one at once waits for it instead of ending. The
    // ask is answered only then, once the turn's commands are done, so that an open that
    // follows at once in the same turn never meets a file being queued.
    void ExpectHint() {
        if (!Bin || !GaplessOn)
            return;
        Bin->SetHintPending(true, OpenWait);
        Queue([this, turn = ++HintTurn] {
            if (turn == HintTurn)
                SettleHint();
        });
    }
    // The turn that opened is over: whatever hint it gave is the answer.
    void SettleHint() {
        if (Bin)
            Bin->SetHintPending(false);
    }
    // Something else happens to the medium now: no ask for a next file waits any longer.
    void ReleaseAsk() {
        if (Bin)
            Bin->CancelAsks();
    }

    // Everything about the open medium goes; a pending play is notified as aborted.
    void Forget() {
        ReleaseAsk();
        if (Interrupt())
            Post(nvAborted);
        IsOpen = false;
        Path.clear();
        Reach.reset();
        LengthMs = 0;
        Video = false;
        AtEnd = false;
        SeekedToEnd = false;
        NeedsReload = false;
        QueuedFailed = false;
        Running.reset();
        RunningReach.reset();
        std::lock_guard lock(HintLock);
        ForgetHintAndQueued();
        QueueAllowed = false;
    }

    // The hinted file and the one queued from it go. HintLock held.
    void ForgetHintAndQueued() {
        HintPath.clear();
        HintUri.clear();
        HintReach.reset();
        QueuedPath.clear();
        QueuedReach.reset();
    }

    // The pipeline back to READY, whatever it plays; one that does not answer is given up.
    void Halt() {
        ReleaseAsk();
        if (Bin && !Bin->Unload(OpenWait))
            Bin.reset();
    }

    void Load(const std::string& path) {
        auto reach = std::make_shared<const TReachablePath>(path);
        const std::string uri = ToUri(reach->Path());
        if (!Bin) {
            Bin = std::make_unique<TPlaybin>(AudioSink, VideoSink, *this);
            Bin->Relay().VideoWindow = VideoWindow;
            ApplyLevel();
            ApplyGain();
        }
        ++Generation;
        ReleaseAsk();
        const std::optional<std::string> failure =
            Bin->Load(reach->Path(), uri, OpenWait, GaplessOn);
        if (!failure) {
            // Stuck in a read that does not return: give it up, the next open builds anew.
            Bin.reset();
            throw EMCIDeviceError("The medium did not become ready in time.");
        }
        if (!failure->empty())
            throw EMCIDeviceError(*failure);
        IsOpen = true;
        Path = path;
        Reach = std::move(reach);
        MediumBegins(Bin->HasVideo());
        {
            std::lock_guard lock(HintLock);
            QueuedPath.clear();
            QueuedReach.reset();
            QueueAllowed = GaplessOn;
        }
        ExpectHint();
    }

    // What a medium starts with, whether it was opened or ran on from the hint.
    void MediumBegins(bool video) {
        LengthMs = Bin->DurationMs();
        Video = video;
        AtEnd = false;
        SeekedToEnd = false;
        NeedsReload = false;
        QueuedFailed = false;
    }

    // Loads Path again, keeping the hint; on failure nothing stays open.
    bool Reload() {
        const std::string path = Path;
        Running.reset();
        RunningReach.reset();
        try {
            Load(path);
            return true;
        } catch (const EMCIDeviceError&) {
            Forget();
            return false;
        }
    }

    void ApplyLevel() {
        if (Bin)
            Bin->SetLevel(gst_stream_volume_convert_volume(GST_STREAM_VOLUME_FORMAT_CUBIC,
                                                           GST_STREAM_VOLUME_FORMAT_LINEAR, Level),
                          Muted);
    }
    void ApplyGain() {
        if (Bin)
            Bin->SetGain(Gain.Mode == TReplayGainMode::Auto ? TReplayGainMode::Album : Gain.Mode,
                         Gain.PreAmpDb, Gain.FallbackDb);
    }

    // The hinted file already runs: it becomes the open medium without a gap.
    void TakeOver(const std::string& path) {
        Running.reset();
        Path = path;
        Reach = std::exchange(RunningReach, {});
        MediumBegins(false);
        {
            std::lock_guard lock(HintLock);
            ForgetHintAndQueued();
            QueueAllowed = GaplessOn;
        }
        // Its own ask waits on for the hint of this turn, not the one it was queued by.
        ExpectHint();
        Bin->EndHandover();
    }
};

GstMediaDevice::GstMediaDevice(std::string audioSink, std::string videoSink)
    : FImpl(std::make_unique<TImpl>()) {
    InitialiseOnce();
    FImpl->AudioSink = std::move(audioSink);
    FImpl->VideoSink = std::move(videoSink);
}

GstMediaDevice::~GstMediaDevice() {
    Close();
    FImpl->Bin.reset();
}

void GstMediaDevice::SetNoticeSink(TNoticeSink sink) {
    FImpl->Sink = std::move(sink);
}

void GstMediaDevice::Open(const std::string& path) {
    TImpl& impl = *FImpl;
    if (impl.Running && *impl.Running == path && impl.Bin) {
        impl.TakeOver(path);
        return;
    }
    impl.Forget();
    if (path.empty()) {
        impl.Halt();
        throw EMCIDeviceError("No file name was given.");
    }
    impl.Load(path);
}

void GstMediaDevice::Close() {
    TImpl& impl = *FImpl;
    if (!impl.IsOpen)
        return;
    impl.Forget();
    impl.Halt();
}

int GstMediaDevice::Length() const {
    const TImpl& impl = *FImpl;
    if (impl.IsOpen && impl.LengthMs == 0 && impl.Bin)
        impl.LengthMs = impl.Bin->DurationMs();
    return impl.LengthMs;
}

int GstMediaDevice::Position() const {
    return FImpl->Position();
}

void GstMediaDevice::Seek(int ms) {
    TImpl& impl = *FImpl;
    if (!impl.IsOpen)
        return;
    impl.ReleaseAsk();
    if (impl.Interrupt())
        impl.Post(nvAborted);
    bool queued = false;
    {
        std::lock_guard lock(impl.HintLock);
        queued = !impl.QueuedPath.empty();
    }
    if ((queued || impl.NeedsReload) && !impl.Reload())
        return;
    ms = std::max(ms, 0);
    if (impl.LengthMs > 0)
        ms = std::min(ms, impl.LengthMs);
    impl.AtEnd = impl.LengthMs > 0 && ms >= impl.LengthMs;
    impl.SeekedToEnd = impl.AtEnd;
    {
        std::lock_guard lock(impl.HintLock);
        impl.QueueAllowed = impl.GaplessOn;
    }
    // A seek close to the end makes playbin ask for the next file at once, while the seek is
    // still under way: the ask waits until the seek is done, and then for the hint of this
    // turn, as after an open, so the entry still runs on into the next without a gap.
    if (impl.GaplessOn)
        impl.Bin->SetHintPending(true, OpenWait);
    impl.Pause();
    // Nothing is ever played from the very end, and a flushing seek there may bring neither an
    // end of stream nor a pipeline that seeks again: the medium only counts as at its end.
    if (!impl.AtEnd)
        impl.SeekTo(MsToClock(ms));
    gst_element_get_state(impl.Bin->Element(), nullptr, nullptr, SettleWait);
    impl.ExpectHint();
}

TMPModes GstMediaDevice::Mode() const {
    if (!FImpl->IsOpen)
        return mpNotReady;
    return FImpl->Playing ? mpPlaying : mpStopped;
}

void GstMediaDevice::Play() {
    TImpl& impl = *FImpl;
    if (!impl.IsOpen)
        throw EMCIDeviceError("No medium is open.");
    if (impl.Interrupt())
        impl.Post(nvSuperseded);
    if (impl.SeekedToEnd) {
        // Nothing is left to play: the play ends as a natural end does, from the event loop, so
        // a stop, seek or open before then still ends it as aborted.
        impl.SeekedToEnd = false;
        impl.Playing = true;
        const std::uint64_t stamp = impl.Generation.load();
        impl.Queue([&impl, stamp] { impl.OnStreamEnd(stamp, nvSuccessful); });
        return;
    }
    if (impl.NeedsReload && !impl.Reload())
        throw EMCIDeviceError("The medium cannot be played.");
    if (impl.AtEnd) {
        impl.SeekTo(0);
        impl.AtEnd = false;
    }
    impl.Playing = true;
    gst_element_set_state(impl.Bin->Element(), GST_STATE_PLAYING);
    impl.StartWatchdog();
}

void GstMediaDevice::Stop() {
    TImpl& impl = *FImpl;
    // With nothing open nothing may be heard either, whatever the pipeline was left doing.
    if (!impl.IsOpen) {
        impl.Halt();
        return;
    }
    impl.ReleaseAsk();
    if (!impl.Interrupt())
        return;
    impl.Pause();
    gst_element_get_state(impl.Bin->Element(), nullptr, nullptr, SettleWait);
    impl.Post(nvAborted);
}

bool GstMediaDevice::HasVideo() const {
    return FImpl->IsOpen && FImpl->Video;
}

void GstMediaDevice::SetVideoWindow(std::uintptr_t handle) {
    FImpl->VideoWindow = handle;
    if (FImpl->Bin)
        FImpl->Bin->Relay().VideoWindow = handle;
}

void GstMediaDevice::SetGapless(bool on) {
    TImpl& impl = *FImpl;
    if (!on)
        impl.ReleaseAsk();
    std::lock_guard lock(impl.HintLock);
    impl.GaplessOn = on;
    impl.QueueAllowed = on && impl.IsOpen;
    if (!on) {
        impl.HintPath.clear();
        impl.HintUri.clear();
        impl.HintReach.reset();
    }
}

bool GstMediaDevice::Gapless() const {
    std::lock_guard lock(FImpl->HintLock);
    return FImpl->GaplessOn;
}

void GstMediaDevice::SetNextHint(const std::string& path) {
    TImpl& impl = *FImpl;
    {
        std::lock_guard lock(impl.HintLock);
        if (path == impl.HintPath)
            return;
        if (path.empty() || !impl.GaplessOn) {
            impl.HintPath = path;
            impl.HintUri.clear();
            impl.HintReach.reset();
            return;
        }
    }
    auto reach = std::make_shared<const TReachablePath>(path);
    std::string uri;
    try {
        uri = ToUri(reach->Path());
    } catch (const EMCIDeviceError&) {
    }
    // A next file that would fail after it was queued would cut the playing one short.
    const bool usable = !uri.empty() && impl.Probe.Check(reach->Path(), uri, OpenWait).empty();
    std::lock_guard lock(impl.HintLock);
    impl.HintPath = path;
    impl.HintUri = usable ? uri : std::string();
    impl.HintReach = usable ? std::move(reach) : nullptr;
}

void GstMediaDevice::SetVolume(double level) {
    FImpl->Level = std::clamp(level, 0.0, 1.0);
    FImpl->ApplyLevel();
}

double GstMediaDevice::Volume() const {
    return FImpl->Level;
}

void GstMediaDevice::SetMuted(bool muted) {
    FImpl->Muted = muted;
    FImpl->ApplyLevel();
}

bool GstMediaDevice::Muted() const {
    return FImpl->Muted;
}

void GstMediaDevice::SetReplayGain(const TReplayGain& gain) {
    FImpl->Gain = gain;
    FImpl->ApplyGain();
}

TReplayGain GstMediaDevice::ReplayGain() const {
    return FImpl->Gain;
}

int GstMediaDevice::HintPlaybinsBuilt() const {
    return FImpl->Probe.PlaybinsBuilt();
}
