// SPDX-License-Identifier: GPL-3.0-or-later
// Loading and saving playlists of 100,000 and 1,000,000 entries of a library tree (Artist/Album,
// ten files a folder, 70-byte paths), in every format, into the shown window. Loading is set
// against the least any loader must do, in bare system calls: read() the file and lstat() each
// path once, on one thread and on four. Each load prints its time as a ratio to both, measured in
// the same process after each load, medians and worst, and the load average. The memory the rows
// take is printed per entry, over the shown empty window.
#include "BenchWindow.h"
#include "MachineLoad.h"

#include "LibraryTree.h"

#include "core/formats/ForeignPlaylistFormats.h"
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

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <numeric>
#include <thread>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

// count entries of a library tree, and a playlist of them in each format, lying in the tree's
// root folder (so an M3U names them relative to it).
struct TPlayList {
    explicit TPlayList(int count) : Tree(count) {
        TPlaylistPairs entries;
        entries.reserve(Tree.Paths.size());
        for (std::size_t i = 0; i < Tree.Paths.size(); ++i)
            entries.emplace_back("Artist " + std::to_string(i / 100) + " - Title " +
                                     std::to_string(i),
                                 Tree.Paths[i]);
        PathBytes = Tree.MeanPathBytes();
        const std::string root = Tree.Root();
        Paths[0] = root + "/big.mpl";
        ReplaceFile(Paths[0], PlayListFileText(entries));
        const TPlaylistKind kinds[] = {TPlaylistKind::M3u8, TPlaylistKind::Pls,
                                       TPlaylistKind::Xspf};
        const char* names[] = {"/big.m3u8", "/big.pls", "/big.xspf"};
        for (int k = 0; k < 3; ++k) {
            Paths[k + 1] = root + names[k];
            ReplaceFile(Paths[k + 1], PlaylistText(kinds[k], entries, root));
        }
    }
    TLibraryTree Tree;
    // Of the playlist in each format: .mpl, M3U8, PLS, XSPF.
    std::string Paths[4];
    double PathBytes = 0;
};

const TPlayList& PlayList(int count) {
    static std::map<int, std::unique_ptr<TPlayList>> lists;
    auto& list = lists[count];
    if (!list)
        list = std::make_unique<TPlayList>(count);
    return *list;
}

// The file's bytes by read(), as any loader must have them.
std::size_t ReadWhole(const std::string& path) {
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
    return got;
}

// One lstat for each of paths[first, last).
int StatRange(const std::vector<std::string>& paths, std::size_t first, std::size_t last) {
    int found = 0;
    for (std::size_t i = first; i < last; ++i) {
        struct stat entry {};
        found += lstat(paths[i].c_str(), &entry) == 0;
    }
    return found;
}

// The floors: the least any loader must do, in bare system calls: read() the playlist file and
// lstat() each entry's path once, the paths already known (no parsing at all). The first on one
// thread; the second with the look-ups shared by threads threads in contiguous parts.
int ReadAndStat(const std::string& file, const std::vector<std::string>& paths) {
    benchmark::DoNotOptimize(ReadWhole(file));
    return StatRange(paths, 0, paths.size());
}

int ReadAndStatThreads(const std::string& file, const std::vector<std::string>& paths,
                       std::size_t threads) {
    benchmark::DoNotOptimize(ReadWhole(file));
    std::vector<std::thread> pool;
    std::vector<int> found(threads, 0);
    const std::size_t part = (paths.size() + threads - 1) / threads;
    for (std::size_t t = 0; t < threads; ++t)
        pool.emplace_back([&, t] {
            found[t] = StatRange(paths, std::min(paths.size(), t * part),
                                 std::min(paths.size(), (t + 1) * part));
        });
    for (std::thread& thread : pool)
        thread.join();
    return std::accumulate(found.begin(), found.end(), 0);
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

// What the rows of a 1,000,000-entry load take over the empty window: run first, in a window
// of its own, so nothing freed before can hide the growth.
void BM_RowMemory(benchmark::State& state) {
    const TPlayList& list = PlayList(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TBenchWindow window;
        window.Show();
        const TMemory before = TMemory::Now();
        window->LoadIt(list.Paths[0]);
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

double Worst(const std::vector<double>& runs) {
    return runs.empty() ? 0 : *std::max_element(runs.begin(), runs.end());
}

// Each load, from LoadIt to the first entry playing and the window's events handled, is
// followed by one run of each floor on the same file, so all three meet the same state of the
// machine; the medians of the runs are set against each other, and so are the worst of the
// ratios run by run. Arguments: the format (0 .mpl, 1 M3U8, 2 PLS, 3 XSPF) and the entries.
void BM_LoadPlayList(benchmark::State& state) {
    const int format = static_cast<int>(state.range(0));
    const int count = static_cast<int>(state.range(1));
    const TPlayList& list = PlayList(count);
    const std::string& path = list.Paths[format];
    const std::vector<std::string>& paths = list.Tree.Paths;
    TBenchWindow window;
    window.Show();
    // The first entry opens on the fake device, as a real file would: the load ends playing it.
    window.Media.Lengths[paths.front()] = 1000;
    std::vector<double> loads;
    std::vector<double> floors;
    std::vector<double> floors4;
    std::vector<double> ratios;
    std::vector<double> ratios4;
    TCpuTimes loadCpu;
    const double loadBefore = LoadAverage();
    for (auto _ : state) {
        const TCpuTimes cpu = TCpuTimes::Now();
        const auto start = TClock::now();
        window->LoadIt(path);
        QCoreApplication::processEvents();
        const double load = std::chrono::duration<double>(TClock::now() - start).count();
        const TCpuTimes loaded = TCpuTimes::Now();
        loadCpu.User += loaded.User - cpu.User;
        loadCpu.System += loaded.System - cpu.System;
        benchmark::DoNotOptimize(window->FileList->Items()->Count());

        state.PauseTiming();
        auto floorStart = TClock::now();
        benchmark::DoNotOptimize(ReadAndStat(path, paths));
        const double floor = std::chrono::duration<double>(TClock::now() - floorStart).count();
        floorStart = TClock::now();
        benchmark::DoNotOptimize(ReadAndStatThreads(path, paths, 4));
        const double floor4 = std::chrono::duration<double>(TClock::now() - floorStart).count();
        state.ResumeTiming();
        loads.push_back(load);
        floors.push_back(floor);
        floors4.push_back(floor4);
        ratios.push_back(load / floor);
        ratios4.push_back(load / floor4);
    }
    const double runs = double(loads.size()) * count;
    state.counters["rows"] = window->FileList->Items()->Count();
    // The first entry is what plays: 1.
    state.counters["first_playing"] = window.Media.OpenPath() == paths.front() ? 1 : 0;
    state.counters["load_ms"] = Median(loads) * 1000;
    state.counters["load_worst_ms"] = Worst(loads) * 1000;
    state.counters["floor1_ms"] = Median(floors) * 1000;
    state.counters["floor1_worst_ms"] = Worst(floors) * 1000;
    state.counters["floor4_ms"] = Median(floors4) * 1000;
    state.counters["floor4_worst_ms"] = Worst(floors4) * 1000;
    // Goals: at most 1.0 and at most 2.0, median and worst.
    state.counters["vs_floor1"] = Median(loads) / Median(floors);
    state.counters["vs_floor1_worst"] = Worst(ratios);
    state.counters["vs_floor4"] = Median(loads) / Median(floors4);
    state.counters["vs_floor4_worst"] = Worst(ratios4);
    state.counters["us/entry"] = Median(loads) / count * 1e6;
    // The load's processor time per entry: more than its time, as its look-ups run on threads
    // beside the rest.
    state.counters["load_user_us"] = loadCpu.User / runs * 1e6;
    state.counters["load_sys_us"] = loadCpu.System / runs * 1e6;
    state.counters["loadavg"] = (loadBefore + LoadAverage()) / 2;
}
BENCHMARK(BM_LoadPlayList)
    ->ArgsProduct({{0, 1, 2, 3}, {100000}})
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPlayList)
    ->ArgsProduct({{0, 1, 2, 3}, {1000000}})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// Whether the kernel's caches of names, inodes and file bytes could be dropped (root only, and
// only where the system lets a program do it): a cold start, as after boot.
bool DropCaches() {
    sync();
    const int fd = open("/proc/sys/vm/drop_caches", O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool dropped = write(fd, "3", 1) == 1;
    close(fd);
    return dropped;
}

// The same load on a cold cache, each run and each floor after the caches were dropped, set
// against the four-thread floor run cold in the same way. Skipped where caches cannot be
// dropped. Arguments as for BM_LoadPlayList.
void BM_LoadPlayListCold(benchmark::State& state) {
    const int format = static_cast<int>(state.range(0));
    const int count = static_cast<int>(state.range(1));
    const TPlayList& list = PlayList(count);
    const std::string& path = list.Paths[format];
    const std::vector<std::string>& paths = list.Tree.Paths;
    if (!DropCaches()) {
        state.SkipWithError("the caches cannot be dropped here");
        return;
    }
    TBenchWindow window;
    window.Show();
    window.Media.Lengths[paths.front()] = 1000;
    std::vector<double> loads;
    std::vector<double> floors;
    std::vector<double> floors4;
    std::vector<double> ratios4;
    const double loadBefore = LoadAverage();
    for (auto _ : state) {
        state.PauseTiming();
        DropCaches();
        state.ResumeTiming();
        const auto start = TClock::now();
        window->LoadIt(path);
        QCoreApplication::processEvents();
        const double load = std::chrono::duration<double>(TClock::now() - start).count();
        state.PauseTiming();
        DropCaches();
        auto floorStart = TClock::now();
        benchmark::DoNotOptimize(ReadAndStatThreads(path, paths, 4));
        const double floor4 = std::chrono::duration<double>(TClock::now() - floorStart).count();
        DropCaches();
        floorStart = TClock::now();
        benchmark::DoNotOptimize(ReadAndStat(path, paths));
        const double floor = std::chrono::duration<double>(TClock::now() - floorStart).count();
        state.ResumeTiming();
        loads.push_back(load);
        floors.push_back(floor);
        floors4.push_back(floor4);
        ratios4.push_back(load / floor4);
    }
    state.counters["rows"] = window->FileList->Items()->Count();
    state.counters["load_ms"] = Median(loads) * 1000;
    state.counters["load_worst_ms"] = Worst(loads) * 1000;
    state.counters["floor1_ms"] = Median(floors) * 1000;
    state.counters["floor4_ms"] = Median(floors4) * 1000;
    state.counters["floor4_worst_ms"] = Worst(floors4) * 1000;
    // Goal: at most 1.5.
    state.counters["vs_floor4"] = Median(loads) / Median(floors4);
    state.counters["vs_floor4_worst"] = Worst(ratios4);
    state.counters["vs_floor1"] = Median(loads) / Median(floors);
    state.counters["loadavg"] = (loadBefore + LoadAverage()) / 2;
}
BENCHMARK(BM_LoadPlayListCold)
    ->ArgsProduct({{0, 1, 2, 3}, {100000}})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void BM_SavePlayList(benchmark::State& state) {
    const TPlayList& list = PlayList(static_cast<int>(state.range(0)));
    TBenchWindow window;
    window.Show();
    window->LoadIt(list.Paths[0]);
    const std::string target = list.Tree.Root() + "/saved.mpl";
    for (auto _ : state) {
        window.Dialogs.FileNames.push_back(target);
        window->SavePlayList();
    }
}
BENCHMARK(BM_SavePlayList)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

KESTROVA_BENCHMARK_MAIN(QuietOffscreenHints())
