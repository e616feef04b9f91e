// SPDX-License-Identifier: GPL-3.0-or-later
// F6 to sound, as a listener hears it: the time from Next (the F6 item) on a stopped entry until
// the first sample of the next entry comes out of a PulseAudio null sink's monitor, against the
// floor of a plain playbin on the same sink, from setting its uri and PLAYING to its first
// sample. The bench starts a private sound server of its own, records the monitor with parec,
// and runs the floor and the program in turn, in the same process, round after round.
#include "BenchWindow.h"
#include "media/SoundFiles.h"

#include "core/media/TMediaPlayer.h"
#include "core/rows/TListItems.h"
#include "fileviews/FileListView.h"
#include "platform/gst/GstMediaDevice.h"

#include <QAction>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <benchmark/benchmark.h>
#include <gst/gst.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;
constexpr int Rounds = 15;
// A millisecond of the monitor's samples (44.1 kHz, 2 channels, 16 bits) holds sound above this.
constexpr int SoundPeak = 400;

// A PulseAudio server with one null sink, private to the bench, and a recording of its monitor
// that notes when sound was last heard.
class TPrivateSink {
public:
    TPrivateSink() {
        const QString runtime = FDir.path() + QStringLiteral("/runtime");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile config(FDir.path() + QStringLiteral("/default.pa"));
        config.open(QIODevice::WriteOnly);
        config.write("load-module module-null-sink sink_name=bench rate=44100 channels=2\n"
                     "load-module module-native-protocol-unix auth-anonymous=1\n"
                     "set-default-sink bench\n");
        config.close();
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
        qputenv(
            "PULSE_SERVER",
            (QStringLiteral("unix:") + runtime + QStringLiteral("/pulse/native")).toLocal8Bit());
        qputenv("HOME", FDir.path().toLocal8Bit());
        FServer.start(QStringLiteral("pulseaudio"),
                      {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
                       QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
                       QStringLiteral("--realtime=no"), QStringLiteral("--high-priority=no"),
                       QStringLiteral("-F"), config.fileName()});
        for (int i = 0; i < 100 && !Answers(); ++i)
            QThread::msleep(100);
        FRecorder = popen("parec --device=bench.monitor --format=s16le --rate=44100 --channels=2 "
                          "--latency-msec=1 --raw",
                          "r");
        FReader = std::thread([this] { Read(); });
        for (int i = 0; i < 100 && FChunks.load() == 0; ++i)
            QThread::msleep(20);
    }
    ~TPrivateSink() {
        FStop = true;
        FServer.terminate();
        FServer.waitForFinished(3000);
        if (FReader.joinable())
            FReader.join();
        if (FRecorder)
            pclose(FRecorder);
    }
    bool Ready() const { return FChunks.load() > 0; }
    // Waits until the monitor has been silent for ms.
    void WaitForSilence(int ms) const {
        while (TClock::now() - LastSound() < std::chrono::milliseconds(ms))
            QThread::msleep(5);
    }
    // The time from since until sound is heard, running the event loop meanwhile; -1 after 3 s.
    double MsToSound(TClock::time_point since) const {
        while (LastSound() < since) {
            if (TClock::now() - since > std::chrono::seconds(3))
                return -1;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        return std::chrono::duration<double, std::milli>(FirstSoundAfter(since) - since).count();
    }

private:
    static bool Answers() {
        return QProcess::execute(QStringLiteral("pactl"), {QStringLiteral("info")}) == 0;
    }
    TClock::time_point LastSound() const {
        return TClock::time_point(TClock::duration(FLast.load()));
    }
    TClock::time_point FirstSoundAfter(TClock::time_point) const {
        return TClock::time_point(TClock::duration(FFirstOfRun.load()));
    }
    void Read() {
        short samples[88]; // one millisecond of both channels
        bool wasSilent = true;
        while (!FStop && FRecorder && std::fread(samples, sizeof samples, 1, FRecorder) == 1) {
            ++FChunks;
            int peak = 0;
            for (short sample : samples)
                peak = std::max(peak, std::abs(int(sample)));
            const auto now = TClock::now().time_since_epoch().count();
            if (peak >= SoundPeak) {
                if (wasSilent)
                    FFirstOfRun = now;
                FLast = now;
            }
            wasSilent = peak < SoundPeak;
        }
    }

    QTemporaryDir FDir;
    QProcess FServer;
    FILE* FRecorder = nullptr;
    std::thread FReader;
    std::atomic<bool> FStop{false};
    std::atomic<long> FChunks{0};
    std::atomic<TClock::rep> FLast{0};
    std::atomic<TClock::rep> FFirstOfRun{0};
};

struct TFigures {
    std::vector<double> Runs;
    double Worst() const { return Runs.empty() ? 0 : *std::max_element(Runs.begin(), Runs.end()); }
};

void BM_NextToSoundAgainstPlainPlaybin(benchmark::State& state) {
    TPrivateSink sink;
    if (!sink.Ready()) {
        state.SkipWithError("no PulseAudio server or parec");
        return;
    }
    QTemporaryDir folder;
    const std::string first = (folder.path() + QStringLiteral("/first.wav")).toStdString();
    const std::string next = (folder.path() + QStringLiteral("/next.wav")).toStdString();
    WriteTone(first, TSoundFormat::Wav, 3000, 44100);
    WriteTone(next, TSoundFormat::Wav, 3000, 44100);

    // The floor: a plain playbin on the desktop's own sink, as any program would make it.
    GstElement* plain = gst_element_factory_make("playbin", nullptr);
    gchar* nextUri = gst_filename_to_uri(next.c_str(), nullptr);

    GstMediaDevice device(GstMediaDevice::AutomaticSink, "fakesink");
    TFakeDialogs dialogs;
    TApplication::Instance()->SetDialogs(&dialogs);
    TFigures floor, ours;
    {
        TKestrova window(TKestrovaServices{
            TConfigFolder((folder.path() + QStringLiteral("/config")).toStdString()), &dialogs,
            &device});
        TListItems& items = *window.FileList->Items();
        for (const std::string& path : {first, next}) {
            TListItem* row = items.Add();
            row->SetCaption(path);
            row->SetSubItems({path});
        }
        window.resize(800, 600);
        window.show();
        TBenchWindow::Settle();
        for (auto _ : state) {
            for (int round = 0; round < Rounds; ++round) {
                sink.WaitForSilence(300);
                auto start = TClock::now();
                g_object_set(plain, "uri", nextUri, nullptr);
                gst_element_set_state(plain, GST_STATE_PLAYING);
                floor.Runs.push_back(sink.MsToSound(start));
                gst_element_set_state(plain, GST_STATE_NULL);

                // F6 on a stopped entry: the next one opens and plays.
                sink.WaitForSilence(300);
                items.SetFocused(items.Item(0));
                start = TClock::now();
                window.NextSong1->trigger();
                ours.Runs.push_back(sink.MsToSound(start));
                window.MediaPlayer1->Stop();
            }
        }
    }
    TApplication::Instance()->SetDialogs(nullptr);
    g_free(nextUri);
    gst_object_unref(plain);
    const double floorMedian = Median(floor.Runs);
    const double oursMedian = Median(ours.Runs);
    state.counters["floor_median_ms"] = floorMedian;
    state.counters["floor_worst_ms"] = floor.Worst();
    state.counters["f6_median_ms"] = oursMedian;
    state.counters["f6_worst_ms"] = ours.Worst();
    state.counters["ratio_median"] = floorMedian > 0 ? oursMedian / floorMedian : 0;
}
BENCHMARK(BM_NextToSoundAgainstPlainPlaybin)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

KESTROVA_BENCHMARK_MAIN(QuietOffscreenHints(); gst_init(nullptr, nullptr))
