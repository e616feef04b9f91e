// SPDX-License-Identifier: GPL-3.0-or-later
// Adding a whole folder tree to a shown file list view against plain walks of the same tree: a
// library of 100,000 and of 1,000,000 files (Artist/Album, ten files a folder, 70-byte paths),
// half of them with an accepted extension. The baselines are the bare system calls any program
// must make: a walk that stats each entry relative to its folder (openat + fstatat), and one that
// trusts the listing's entry type (getdents only). Each add is followed by a run of each
// baseline in the same process, and prints its time as a ratio to both, medians and worst.
#include "BenchWindow.h"
#include "LibraryTree.h"
#include "MachineLoad.h"

#include "core/fs/FolderWalk.h"
#include "core/fs/ShellInfo.h"
#include "core/rules/FileTypeFilter.h"
#include "fileviews/FileListView.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// files files of a library tree, ten a folder, 70-byte paths; every other one with an
// extension the built-in filter accepts.
struct TTree {
    explicit TTree(int files)
        : Files(files), Library(files, [](int i) { return i % 2 ? ".mp3" : ".txt"; }) {}
    std::string Root() const { return Library.Root(); }
    int Files;
    TLibraryTree Library;
};

const TTree& Tree(int files) {
    static std::map<int, std::unique_ptr<TTree>> trees;
    auto& tree = trees[files];
    if (!tree)
        tree = std::make_unique<TTree>(files);
    return *tree;
}

// The tree, and quiet from the offscreen platform, which says at each show that it cannot pass
// size hints on.
const TTree& Prepare() {
    QuietOffscreenHints();
    return Tree(100000);
}

// Every entry looked at: each folder opened relative to its parent, each entry stat-ed relative
// to its folder.
std::size_t StatWalk(int parent, const char* name) {
    const int fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    DIR* dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return 0;
    }
    std::size_t files = 0;
    while (const dirent* entry = readdir(dir)) {
        if (!std::strcmp(entry->d_name, ".") || !std::strcmp(entry->d_name, ".."))
            continue;
        struct stat info {};
        if (fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(info.st_mode))
            files += StatWalk(fd, entry->d_name);
        else
            ++files;
    }
    closedir(dir);
    return files;
}

// The least any walk can do: the listing alone, its entry type deciding what is a folder.
std::size_t ReaddirWalk(int parent, const char* name) {
    const int fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    DIR* dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return 0;
    }
    std::size_t files = 0;
    while (const dirent* entry = readdir(dir)) {
        if (!std::strcmp(entry->d_name, ".") || !std::strcmp(entry->d_name, ".."))
            continue;
        if (entry->d_type == DT_DIR)
            files += ReaddirWalk(fd, entry->d_name);
        else
            ++files;
    }
    closedir(dir);
    return files;
}

// Median seconds per iteration of each baseline by tree size, for the adds' ratios.
std::map<int, double> StatWalkSeconds;
std::map<int, double> ReaddirWalkSeconds;
// Seconds per file of the add of the 100,000-file tree, every file accepted.
double AddSecondsPerFile100k = 0;

using Clock = std::chrono::steady_clock;

// The median of the iterations' times in seconds, for the baselines and the adds alike.
double MedianSeconds(std::vector<Clock::duration> times) {
    return std::chrono::duration<double>(Median(std::move(times))).count();
}

template <typename Walk>
void RunBaseline(benchmark::State& state, Walk walk, std::map<int, double>& secondsBySize) {
    const int size = static_cast<int>(state.range(0));
    const std::string root = Tree(size).Root();
    std::size_t files = 0;
    std::vector<Clock::duration> times;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        files = walk(AT_FDCWD, root.c_str());
        times.push_back(Clock::now() - start);
        benchmark::DoNotOptimize(files);
    }
    secondsBySize[size] = MedianSeconds(std::move(times));
    state.counters["files"] = double(files);
    state.counters["files/s"] =
        benchmark::Counter(double(size), benchmark::Counter::kIsIterationInvariantRate);
}

// What 100,000 rows cost in memory: the resident set before and after one add of the whole tree
// with filtering off. Run first, while freed memory cannot hide the growth.
void BM_RowMemory(benchmark::State& state) {
    const std::string root = Tree(100000).Root();
    TShellInfo shell;
    const TFileTypeFilter off;
    for (auto _ : state) {
        TFileView view(shell, off);
        const TMemory before = TMemory::Now();
        view.AddFile(root);
        state.counters["rows"] = view.Items()->Count();
        state.counters["MiB"] = (TMemory::Now().ResidentBytes - before.ResidentBytes) / (1 << 20);
    }
}
BENCHMARK(BM_RowMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StatWalk(benchmark::State& state) {
    RunBaseline(state, StatWalk, StatWalkSeconds);
}
BENCHMARK(BM_StatWalk)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ReaddirWalk(benchmark::State& state) {
    RunBaseline(state, ReaddirWalk, ReaddirWalkSeconds);
}
BENCHMARK(BM_ReaddirWalk)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The project's walk alone, every file counted and nothing made of it: what the add pays for
// order, loop safety and the skip counts, beside the baselines; the rest of an add is its rows.
void BM_FolderWalk(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const std::string root = Tree(size).Root();
    std::size_t files = 0;
    std::vector<Clock::duration> times;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        files = 0;
        TFolderWalk walk;
        walk.Run(root, [&files](const std::string&, TWalkEntry entry) {
            files += entry == TWalkEntry::File;
            return TWalkStep::Continue;
        });
        times.push_back(Clock::now() - start);
    }
    state.counters["files"] = double(files);
    state.counters["files/s"] =
        benchmark::Counter(double(size), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["time_vs_readdir_walk"] =
        MedianSeconds(std::move(times)) / ReaddirWalkSeconds[size];
}
BENCHMARK(BM_FolderWalk)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

double Seconds(Clock::duration time) {
    return std::chrono::duration<double>(time).count();
}

double Worst(const std::vector<double>& runs) {
    return runs.empty() ? 0 : *std::max_element(runs.begin(), runs.end());
}

// The add as the window makes it: into a view on screen (the offscreen platform), which takes
// the model's notices and lays its rows out before the add counts as done. Each add is followed
// by one run of each baseline on the same tree, so all meet the same state of the machine.
void BM_AddFolderTree(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const std::string root = Tree(size).Root();
    const bool filterOn = state.range(1) != 0;
    const TFileTypeFilter filter{filterOn,
                                 std::make_unique<std::vector<std::string>>(BuiltInFilterList())};
    TShellInfo shell;
    int rows = 0;
    std::vector<double> times;
    std::vector<double> viewTimes; // of the part the view takes after the add
    std::vector<double> readdirs;
    std::vector<double> stats;
    std::vector<double> ratios;
    const double loadBefore = LoadAverage();
    for (auto _ : state) {
        state.PauseTiming();
        auto view = std::make_unique<TFileView>(shell, filter);
        view->resize(800, 600);
        view->show();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        view->AddFile(root);
        const Clock::time_point added = Clock::now();
        QCoreApplication::processEvents();
        const Clock::time_point end = Clock::now();
        state.PauseTiming();
        times.push_back(Seconds(end - start));
        viewTimes.push_back(Seconds(end - added));
        rows = view->Items()->Count();
        view.reset();
        QCoreApplication::processEvents();
        Clock::time_point walkStart = Clock::now();
        benchmark::DoNotOptimize(ReaddirWalk(AT_FDCWD, root.c_str()));
        readdirs.push_back(Seconds(Clock::now() - walkStart));
        walkStart = Clock::now();
        benchmark::DoNotOptimize(StatWalk(AT_FDCWD, root.c_str()));
        stats.push_back(Seconds(Clock::now() - walkStart));
        ratios.push_back(times.back() / readdirs.back());
        state.ResumeTiming();
    }
    const double seconds = Median(times);
    state.counters["rows"] = rows;
    state.counters["add_ms"] = seconds * 1e3;
    state.counters["add_worst_ms"] = Worst(times) * 1e3;
    state.counters["getdents_walk_ms"] = Median(readdirs) * 1e3;
    state.counters["getdents_walk_worst_ms"] = Worst(readdirs) * 1e3;
    state.counters["stat_walk_ms"] = Median(stats) * 1e3;
    state.counters["view_ms"] = Median(viewTimes) * 1e3;
    // Goal: at most 1.5, median and worst run by run.
    state.counters["vs_getdents_walk"] = seconds / Median(readdirs);
    state.counters["vs_getdents_walk_worst"] = Worst(ratios);
    state.counters["rate_vs_stat_walk"] = Median(stats) / seconds;
    const double perFile = seconds / size;
    state.counters["us/file"] = perFile * 1e6;
    if (!filterOn && size == 100000)
        AddSecondsPerFile100k = perFile;
    // Goal at 1,000,000: at most 1.1.
    if (!filterOn && size != 100000 && AddSecondsPerFile100k > 0)
        state.counters["per_file_vs_100k"] = perFile / AddSecondsPerFile100k;
    state.counters["loadavg"] = (loadBefore + LoadAverage()) / 2;
}
// Arguments: the tree's size, and filtering on (half the files become rows) or off (every file
// does).
BENCHMARK(BM_AddFolderTree)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddFolderTree)->Args({1000000, 0})->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

KESTROVA_BENCHMARK_MAIN(Prepare())
