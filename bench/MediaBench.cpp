// How long the GUI thread waits for an open, and how long the silence between two entries is
// when the next one is opened on the end notice, as the playlist does.
#include "media/SoundFiles.h"
#include "platform/media/GstMediaDevice.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

struct TFiles {
    TFiles() {
        WriteTone(Path("long.wav"), TSoundFormat::Wav, 3000, 44100);
        WriteTone(Path("short.wav"), TSoundFormat::Wav, EntryMs, 44100);
    }
    std::string Path(const char* name) const {
        return (Dir.path() + u'/' + QString::fromUtf8(name)).toStdString();
    }

    static constexpr int EntryMs = 100;
    QTemporaryDir Dir;
};

const TFiles& Files() {
    static const TFiles files;
    return files;
}

void BM_OpenWav(benchmark::State& state) {
    GstMediaDevice device("fakesink sync=true", "fakesink sync=true");
    const std::string path = Files().Path("long.wav");
    for (auto _ : state)
        device.Open(path);
}
BENCHMARK(BM_OpenWav)->Unit(benchmark::kMillisecond);

// Wall time from the start of an entry to the start of the next, less the entry's length: the
// end's latency, the notice's trip to the GUI thread, the next open and the start of its play.
void BM_EndToNextEntryGap(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    GstMediaDevice device("fakesink sync=true", "fakesink sync=true");
    const std::string path = Files().Path("short.wav");
    QEventLoop loop;
    Clock::time_point started;
    Clock::time_point nextStarted;
    device.SetNoticeSink([&](TMPNotifyValues value) {
        if (value != nvSuccessful)
            return;
        device.Open(path);
        device.Play();
        nextStarted = Clock::now();
        loop.quit();
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    device.Open(path);
    device.Play();
    started = Clock::now();
    for (auto _ : state) {
        deadline.start(5000);
        loop.exec();
        if (nextStarted <= started) {
            state.SkipWithError("the entry never ended");
            break;
        }
        const std::chrono::duration<double> gap =
            nextStarted - started - std::chrono::milliseconds(TFiles::EntryMs);
        state.SetIterationTime(gap.count());
        started = nextStarted;
    }
}
BENCHMARK(BM_EndToNextEntryGap)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
