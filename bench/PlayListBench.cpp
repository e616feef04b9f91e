// SPDX-License-Identifier: GPL-3.0-or-later
// Loading and saving playlists of 100,000 and 1,000,000 entries that name existing files, paths
// of about 60 bytes, into the shown window. Loading is set against the least any loader must do,
// in bare system calls: read() the file and lstat() each path once. Each load prints its time as
// a ratio to that baseline, measured in the same process after each load, its cost per entry,
// and at 1,000,000 the ratio of its cost per entry to the 100,000 one (linear: 1.0). The memory
// the rows take is printed per entry, over the shown empty window.
#include "BenchWindow.h"

#include "core/formats/MplFormat.h"
#include "core/fs/FileIo.h"
#include "fileviews/FileListView.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <map>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

// count entries in folders of 1,000 files, each path about 60 bytes long.
struct TPlayList {
    explicit TPlayList(int count) {
        std::vector<std::pair<std::string, std::string>> entries;
        entries.reserve(static_cast<std::size_t>(count));
        for (int f = 0; f < count / 1000; ++f) {
            const std::string folder = Dir.path().toStdString() + "/disc" + std::to_string(f);
            mkdir(folder.c_str(), 0755);
            for (int i = 0; i < 1000; ++i) {
                const std::string file = folder + "/" + std::to_string(i) + " Artist - Title.mp3";
                close(open(file.c_str(), O_CREAT | O_WRONLY, 0644));
                entries.emplace_back("Track " + std::to_string(i), file);
            }
        }
        PathBytes = double(entries.empty() ? 0 : entries.back().second.size());
        Path = Dir.path().toStdString() + "/big.mpl";
        ReplaceFile(Path, PlayListFileText(entries));
    }
    QTemporaryDir Dir;
    std::string Path;
    double PathBytes = 0;
};

const TPlayList& PlayList(int count) {
    static std::map<int, std::unique_ptr<TPlayList>> lists;
    auto& list = lists[count];
    if (!list)
        list = std::make_unique<TPlayList>(count);
    return *list;
}

// The baseline: the file's bytes by read(), and one lstat for the second line of each pair
// after the header line.
int ReadAndStat(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    struct stat info {};
    fstat(fd, &info);
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    close(fd);
    int found = 0;
    std::size_t line = 0;
    std::size_t at = 0;
    while (at < got) {
        const char* end = static_cast<const char*>(std::memchr(bytes.data() + at, '\n', got - at));
        const std::size_t stop = end ? static_cast<std::size_t>(end - bytes.data()) : got;
        if (line > 0 && line % 2 == 0) {
            std::size_t last = stop;
            if (last > at && bytes[last - 1] == '\r')
                --last;
            bytes[last] = '\0';
            struct stat entry {};
            found += lstat(bytes.data() + at, &entry) == 0;
        }
        ++line;
        at = stop + 1;
    }
    return found;
}

// The processor time the process has spent, every thread of it, in user space and in the
// kernel.
struct TCpuTimes {
    static TCpuTimes Now() {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return {Seconds(usage.ru_utime), Seconds(usage.ru_stime)};
    }
    static double Seconds(const timeval& time) {
        return double(time.tv_sec) + double(time.tv_usec) / 1e6;
    }
    double User = 0;
    double System = 0;
};

void BM_ReadAndStatEachPath(benchmark::State& state) {
    const std::string& path = PlayList(static_cast<int>(state.range(0))).Path;
    int found = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(found = ReadAndStat(path));
    state.counters["found"] = found;
    state.counters["entries/s"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ReadAndStatEachPath)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// What the rows of a 1,000,000-entry load take over the empty window: run first, in a window
// of its own, so nothing freed before can hide the growth.
void BM_RowMemory(benchmark::State& state) {
    const TPlayList& list = PlayList(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TBenchWindow window;
        window.Show();
        const TMemory before = TMemory::Now();
        window->LoadIt(list.Path);
        QCoreApplication::processEvents();
        const TMemory after = TMemory::Now();
        const double rows = window->FileList->Items()->Count();
        state.counters["rows"] = rows;
        state.counters["path_bytes"] = list.PathBytes;
        state.counters["heap_B/entry"] = (after.HeapBytes - before.HeapBytes) / rows;
        state.counters["resident_B/entry"] = (after.ResidentBytes - before.ResidentBytes) / rows;
    }
}
BENCHMARK(BM_RowMemory)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

double LoadSecondsPerEntry100k = 0;

// Each load is followed by one run of the baseline on the same file, so both meet the same
// state of the machine; the medians of the runs are set against each other.
void BM_LoadPlayList(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::string& path = PlayList(count).Path;
    TBenchWindow window;
    window.Show();
    std::vector<double> loads;
    std::vector<double> plains;
    TCpuTimes loadCpu;
    TCpuTimes plainCpu;
    for (auto _ : state) {
        const TCpuTimes cpu = TCpuTimes::Now();
        const auto start = TClock::now();
        window->LoadIt(path);
        QCoreApplication::processEvents();
        loads.push_back(std::chrono::duration<double>(TClock::now() - start).count());
        const TCpuTimes loaded = TCpuTimes::Now();
        loadCpu.User += loaded.User - cpu.User;
        loadCpu.System += loaded.System - cpu.System;
        benchmark::DoNotOptimize(window->FileList->Items()->Count());

        state.PauseTiming();
        const auto plainStart = TClock::now();
        benchmark::DoNotOptimize(ReadAndStat(path));
        plains.push_back(std::chrono::duration<double>(TClock::now() - plainStart).count());
        const TCpuTimes read = TCpuTimes::Now();
        plainCpu.User += read.User - loaded.User;
        plainCpu.System += read.System - loaded.System;
        state.ResumeTiming();
    }
    const double load = Median(loads);
    const double plain = Median(plains);
    const double perEntry = load / count;
    if (count == 100000)
        LoadSecondsPerEntry100k = perEntry;
    const double runs = double(loads.size()) * count;
    state.counters["rows"] = window->FileList->Items()->Count();
    state.counters["load_ms"] = load * 1000;
    state.counters["plain_ms"] = plain * 1000;
    // Goal: at most 1.3.
    state.counters["vs_read_lstat"] = load / plain;
    state.counters["us/entry"] = perEntry * 1e6;
    // Where each side's processor time goes, per entry: the baseline's is nearly all kernel.
    // The load's may exceed its time, as its look-ups run beside the rest on a thread of their
    // own.
    state.counters["load_user_us"] = loadCpu.User / runs * 1e6;
    state.counters["load_sys_us"] = loadCpu.System / runs * 1e6;
    state.counters["plain_user_us"] = plainCpu.User / runs * 1e6;
    state.counters["plain_sys_us"] = plainCpu.System / runs * 1e6;
    // Goal at 1,000,000: at most 1.2.
    if (count != 100000 && LoadSecondsPerEntry100k > 0)
        state.counters["per_entry_vs_100k"] = perEntry / LoadSecondsPerEntry100k;
}
BENCHMARK(BM_LoadPlayList)->Arg(100000)->Iterations(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPlayList)->Arg(1000000)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_SavePlayList(benchmark::State& state) {
    const TPlayList& list = PlayList(static_cast<int>(state.range(0)));
    TBenchWindow window;
    window.Show();
    window->LoadIt(list.Path);
    const std::string target = list.Dir.path().toStdString() + "/saved.mpl";
    for (auto _ : state) {
        window.Dialogs.FileNames.push_back(target);
        window->SavePlayList();
    }
}
BENCHMARK(BM_SavePlayList)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

KESTROVA_BENCHMARK_MAIN(QuietOffscreenHints())
