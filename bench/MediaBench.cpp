// SPDX-License-Identifier: GPL-3.0-or-later
// How long the GUI thread waits for an open, and how long the silence between two entries is:
// naive, when the next one is opened on the end notice in the same pipeline, and gapless, when
// it was hinted and runs on from the end of the one before.
#include "ResidentMemory.h"
#include "media/SoundFiles.h"
#include "platform/gst/GstMediaDevice.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <iterator>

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

std::size_t FileSize(const std::string& path) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    return file ? static_cast<std::size_t>(file.tellg()) : 0;
}

// Two entries played in real time into a file, the second hinted: the samples missing from
// the output are the gap. Reported as time (missing samples at 44.1 kHz) and as a count.
void BM_GaplessBoundary(benchmark::State& state) {
    constexpr int EntryMs = 1200;
    const std::string first = Files().Path("gapless-a.wav");
    const std::string second = Files().Path("gapless-b.wav");
    const std::string output = Files().Path("gapless.raw");
    WriteTone(first, TSoundFormat::Wav, EntryMs, 44100);
    WriteTone(second, TSoundFormat::Wav, EntryMs, 44100);
    const std::size_t expected = 2 * (FileSize(first) - 44) / 2;
    GstMediaDevice device(
        "audioconvert dithering=none ! audio/x-raw,format=S16LE,channels=1,rate=44100 ! "
        "filesink sync=true "
        "location=" +
            output,
        "fakesink sync=true");
    QEventLoop loop;
    int ends = 0;
    device.SetNoticeSink([&](TMPNotifyValues value) {
        if (value != nvSuccessful)
            return;
        if (++ends == 1) {
            device.Open(second);
            device.Play();
        } else {
            loop.quit();
        }
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    double missing = 0;
    for (auto _ : state) {
        ends = 0;
        device.Open(first);
        device.SetNextHint(second);
        device.Play();
        deadline.start(10000);
        loop.exec();
        device.Close();
        if (ends != 2) {
            state.SkipWithError("the entries never ended");
            break;
        }
        const std::size_t got = FileSize(output) / 2;
        const double gap = static_cast<double>(expected) - static_cast<double>(got);
        missing += gap;
        state.SetIterationTime(std::max(gap, 0.0) / 44100.0);
    }
    state.counters["missing_samples"] =
        benchmark::Counter(missing, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GaplessBoundary)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// What a Next costs the device in memory that stays: each Next opens the entry after the open
// one, plays it and hints the one after that, as the window does; the resident set and the heap
// in use are read after a warm-up and again after every Next, divided by their count.
void BM_NextResidentGrowth(benchmark::State& state) {
    constexpr int WarmUp = 200;
    GstMediaDevice device("fakesink sync=true", "fakesink sync=true");
    const std::string entries[] = {Files().Path("next-a.wav"), Files().Path("next-b.wav"),
                                   Files().Path("next-c.wav")};
    for (const std::string& entry : entries)
        WriteTone(entry, TSoundFormat::Wav, 400, 44100);
    std::size_t at = 0;
    const auto next = [&] {
        device.Open(entries[at]);
        device.Play();
        at = (at + 1) % std::size(entries);
        device.SetNextHint(entries[at]);
        QCoreApplication::processEvents();
    };
    for (int i = 0; i < WarmUp; ++i)
        next();
    const TMemory before = TMemory::Now();
    for (auto _ : state)
        next();
    device.Close();
    QCoreApplication::processEvents();
    const TMemory after = TMemory::Now();
    const double nexts = static_cast<double>(state.iterations());
    state.counters["rss_growth_per_next_bytes"] =
        (after.ResidentBytes - before.ResidentBytes) / nexts;
    state.counters["heap_growth_per_next_bytes"] = (after.HeapBytes - before.HeapBytes) / nexts;
    state.counters["rss_growth_mb"] = (after.ResidentBytes - before.ResidentBytes) / 1e6;
}
BENCHMARK(BM_NextResidentGrowth)->Unit(benchmark::kMillisecond)->Iterations(5000);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
