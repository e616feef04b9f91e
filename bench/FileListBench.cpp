// SPDX-License-Identifier: GPL-3.0-or-later
// Listing one big folder in the directory file list, every column shown, sorted by Name and by
// Modified, against a plain listing of the same folder that looks at each entry with statx. The
// ratio of the two is printed; 10,000 and 100,000 files show whether anything grows faster
// than the folder.
#include "BenchWindow.h"

#include "core/fs/ShellInfo.h"
#include "fileviews/FileList.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

// A folder of count files of a few kinds, each modified an hour before the one named after it,
// so that times (and days) differ as in a real folder.
struct TFolder {
    explicit TFolder(int count) {
        const char* extensions[] = {".mp3", ".ogg", ".flac", ".wav", ".txt", ".jpg"};
        const std::int64_t now = 1767225600; // 1 January 2026
        for (int i = 0; i < count; ++i) {
            const std::string file = Path() + "/track " + std::to_string(count - i) +
                                     extensions[static_cast<std::size_t>(i) % 6];
            const int fd = open(file.c_str(), O_CREAT | O_WRONLY, 0644);
            if (ftruncate(fd, (i * 7919) % 5000000) != 0)
                std::abort();
            const timespec times[2] = {{now - i * 3600L, 0}, {now - i * 3600L, 0}};
            futimens(fd, times);
            close(fd);
        }
    }
    std::string Path() const { return Dir.path().toStdString(); }
    QTemporaryDir Dir;
};

const TFolder& Folder(int count) {
    static std::map<int, std::unique_ptr<TFolder>> folders;
    auto& folder = folders[count];
    if (!folder)
        folder = std::make_unique<TFolder>(count);
    return *folder;
}

// What any program must do to show a folder with details: read its names and look at each.
std::size_t PlainListing(const std::string& folder) {
    std::size_t seen = 0;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return 0;
    while (const dirent* entry = readdir(dir)) {
        if (!std::strcmp(entry->d_name, ".") || !std::strcmp(entry->d_name, ".."))
            continue;
        const std::string path = folder + "/" + entry->d_name;
        struct statx info {};
        if (statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &info) == 0)
            seen += info.stx_size > 0 ? 1 : 0;
        ++seen;
    }
    closedir(dir);
    return seen;
}

// Seconds per plain listing: the median of a few runs.
double PlainSeconds(const std::string& folder) {
    std::vector<double> runs;
    for (int i = 0; i < 7; ++i) {
        const auto start = TClock::now();
        benchmark::DoNotOptimize(PlainListing(folder));
        runs.push_back(std::chrono::duration<double>(TClock::now() - start).count());
    }
    return Median(std::move(runs));
}

void BM_PlainListing(benchmark::State& state) {
    const std::string folder = Folder(static_cast<int>(state.range(0))).Path();
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainListing(folder));
    state.counters["files/s"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PlainListing)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The floor under any listing through the folder primitive: its names, then each entry's data.
void BM_FolderPrimitive(benchmark::State& state) {
    const std::string folder = Folder(static_cast<int>(state.range(0))).Path() + "/";
    for (auto _ : state) {
        std::size_t seen = 0;
        const std::vector<std::string> names =
            ListFolder(folder).value_or(std::vector<std::string>{});
        for (const std::string& name : names)
            seen += FindEntry(folder + name) ? 1 : 0;
        benchmark::DoNotOptimize(seen);
    }
}
BENCHMARK(BM_FolderPrimitive)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Arguments: the number of files, and the sort column (fiName or fiModified). A listing shown in
// the report style, up to the views having laid the rows out.
void BM_Rescan(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const auto column = static_cast<TFileInfo>(state.range(1));
    const std::string folder = Folder(count).Path();
    TShellInfo shell;
    const TFileTypeFilter off;
    TFileList list(shell, off);
    list.SetViewStyle(TViewStyle::vsReport);
    list.SetViewColumns({fiAll});
    list.BuildColumns();
    if (column != fiName)
        list.SetSortColumn(column);
    list.resize(800, 600);
    list.show();
    list.SetDirectory(folder); // warms the type cache and the page cache
    double listed = 0;
    for (auto _ : state) {
        const auto start = TClock::now();
        list.SetDirectory(folder);
        QCoreApplication::processEvents();
        listed += std::chrono::duration<double>(TClock::now() - start).count();
    }
    const double plain = PlainSeconds(folder);
    const double mean = listed / double(state.iterations());
    state.counters["rows"] = list.Items()->Count();
    state.counters["plain_ms"] = plain * 1000;
    state.counters["ratio"] = mean / plain;
    state.counters["files/s"] =
        benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Rescan)
    ->Args({10000, fiName})
    ->Args({10000, fiModified})
    ->Args({100000, fiName})
    ->Args({100000, fiModified})
    ->Unit(benchmark::kMillisecond);

// Sorting again by clicking a header, on rows already listed: keys once per row, one move.
void BM_ResortByHeader(benchmark::State& state) {
    const std::string folder = Folder(static_cast<int>(state.range(0))).Path();
    TShellInfo shell;
    const TFileTypeFilter off;
    TFileList list(shell, off);
    list.SetViewStyle(TViewStyle::vsReport);
    list.SetViewColumns({fiAll});
    list.BuildColumns();
    list.SetDirectory(folder);
    const int modified = list.Columns().PositionOf(fiModified);
    for (auto _ : state)
        list.ColumnClick(modified);
    state.counters["rows"] = list.Items()->Count();
}
BENCHMARK(BM_ResortByHeader)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

KESTROVA_BENCHMARK_MAIN((void)0)
