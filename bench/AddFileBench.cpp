// SPDX-License-Identifier: GPL-3.0-or-later
// Adding a whole folder tree to a shown file list view against plain walks of the same tree:
// 100,000 files in 1,000 folders, half of them with an accepted extension. The baselines are the
// bare system calls any program must make: a walk that stats each entry relative to its folder
// (openat + fstatat), and one that trusts the listing's entry type (readdir only). Each add
// prints its time as a ratio to both, measured in the same process.
#include "BenchWindow.h"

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

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int FilesPerFolder = 100;

// files files in folders of 100.
struct TTree {
    explicit TTree(int files) : Files(files) {
        const std::string root = Root();
        for (int f = 0; f < files / FilesPerFolder; ++f) {
            const std::string folder = root + "/album" + std::to_string(f);
            mkdir(folder.c_str(), 0755);
            for (int i = 0; i < FilesPerFolder; ++i) {
                const char* extension = i % 2 ? ".mp3" : ".txt";
                const std::string file = folder + "/track " + std::to_string(i) + extension;
                close(open(file.c_str(), O_CREAT | O_WRONLY, 0644));
            }
        }
    }
    std::string Root() const { return Dir.path().toStdString(); }
    int Files;
    QTemporaryDir Dir;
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

// The add as the window makes it: into a view on screen (the offscreen platform), which takes
// the model's notices and lays its rows out before the add counts as done.
void BM_AddFolderTree(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const std::string root = Tree(size).Root();
    const bool filterOn = state.range(1) != 0;
    const TFileTypeFilter filter{filterOn,
                                 std::make_unique<std::vector<std::string>>(BuiltInFilterList())};
    TShellInfo shell;
    int rows = 0;
    std::vector<Clock::duration> times;
    std::vector<Clock::duration> viewTimes; // of the part the view takes after the add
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
        times.push_back(Clock::now() - start);
        viewTimes.push_back(Clock::now() - added);
        state.PauseTiming();
        rows = view->Items()->Count();
        view.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    const double seconds = MedianSeconds(std::move(times));
    state.counters["rows"] = rows;
    state.counters["files/s"] =
        benchmark::Counter(double(size), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["view_ms"] = MedianSeconds(std::move(viewTimes)) * 1e3;
    // Goals: at least the stat walk's rate (>= 1.0), and within 2x the readdir walk's time.
    state.counters["rate_vs_stat_walk"] = StatWalkSeconds[size] / seconds;
    state.counters["time_vs_readdir_walk"] = seconds / ReaddirWalkSeconds[size];
    const double perFile = seconds / size;
    state.counters["us/file"] = perFile * 1e6;
    if (!filterOn && size == 100000)
        AddSecondsPerFile100k = perFile;
    // Goal at 1,000,000: at most 1.2.
    if (!filterOn && size != 100000 && AddSecondsPerFile100k > 0)
        state.counters["per_file_vs_100k"] = perFile / AddSecondsPerFile100k;
}
// Arguments: the tree's size, and filtering on (half the files become rows) or off (every file
// does).
BENCHMARK(BM_AddFolderTree)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({1000000, 0})
    ->Unit(benchmark::kMillisecond);

} // namespace

KESTROVA_BENCHMARK_MAIN(Prepare())
