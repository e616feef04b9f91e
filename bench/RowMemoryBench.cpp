// SPDX-License-Identifier: GPL-3.0-or-later
// What a playlist's entries cost in memory, and what the edits that write and free their
// storage cost in time. The library is a realistic tree (Artist/Album/NN Title, 10 files a
// folder, paths of 70 bytes); its playlist, in the program's own format, names each file with the
// name a file manager shows, as adding files gives. Memory is the resident set of the shown
// window after loading the whole playlist, over the same window after loading a one-entry one,
// per entry (goal at 1,000,000: at most 200 bytes), and the heap's share of it: as loaded
// (at_load, while the tags are still to be read) and once the tags are read; beside it the same
// rows alone, outside the window. Run each size in a process of its own (--benchmark_filter) so
// that nothing freed before hides growth. The edits
// are timed on the rows alone, outside any view, so that the figure is the storage's own: a
// delete of every second row, an insert at the sorted place and a move of a middle row.
#include "BenchWindow.h"

#include "core/formats/MplFormat.h"
#include "core/fs/FileIo.h"
#include "core/rows/TListItems.h"
#include "features/PlaylistTags.h"
#include "fileviews/FileListView.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;
constexpr std::size_t PathBytes = 70;

// The path of file index of the realistic tree under root: Artist NNNNN/Album NN/NN Title...,
// the title padded so that the whole path is PathBytes long.
std::string TreePath(const std::string& root, int index) {
    char folders[64];
    std::snprintf(folders, sizeof folders, "/Artist %05d/Album %02d/%02d ", index / 100,
                  index / 10 % 10, index % 10);
    std::string path = root + folders;
    const std::string title = "Title of a Song Somewhat Long";
    const std::size_t room = PathBytes - 4 > path.size() ? PathBytes - 4 - path.size() : 1;
    path += title.substr(0, std::min(room, title.size()));
    while (path.size() < PathBytes - 4)
        path += 'x';
    return path + ".mp3";
}

// The tree of the largest size asked for, made once; smaller playlists take its first files.
// With KESTROVA_BENCH_TREE naming a folder, the tree is made there and kept for the next run.
struct TLibrary {
    explicit TLibrary(int count)
        : Root(qEnvironmentVariableIsSet("KESTROVA_BENCH_TREE")
                   ? qEnvironmentVariable("KESTROVA_BENCH_TREE").toStdString()
                   : Dir.path().toStdString()) {
        mkdir(Root.c_str(), 0755);
        const std::string made = Root + "/made" + std::to_string(count);
        struct stat info {};
        if (stat(made.c_str(), &info) == 0) {
            Made = count;
            return;
        }
        for (int i = 0; i < count; ++i) {
            const std::string path = TreePath(Root, i);
            if (i % 10 == 0) {
                if (i % 100 == 0)
                    mkdir(path.substr(0, path.rfind('/', path.rfind('/') - 1)).c_str(), 0755);
                mkdir(path.substr(0, path.rfind('/')).c_str(), 0755);
            }
            close(open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
        }
        close(open(made.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
        Made = count;
    }
    // A playlist of the first count files, each captioned with its name, as adding gives.
    std::string PlayList(int count) {
        const std::string path = Root + "/list" + std::to_string(count) + ".mpl";
        std::vector<std::pair<std::string, std::string>> entries;
        entries.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            std::string file = TreePath(Root, i);
            std::string name = file.substr(file.rfind('/') + 1);
            entries.emplace_back(std::move(name), std::move(file));
        }
        ReplaceFile(path, PlayListFileText(entries));
        return path;
    }
    QTemporaryDir Dir;
    std::string Root;
    int Made = 0;
};

TLibrary& Library(int count) {
    static std::unique_ptr<TLibrary> library;
    if (!library || library->Made < count)
        library = std::make_unique<TLibrary>(count);
    return *library;
}

void BM_ResidentPerEntry(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TLibrary& library = Library(count);
    const std::string one = library.PlayList(1);
    const std::string all = library.PlayList(count);
    for (auto _ : state) {
        TBenchWindow window;
        window.Show();
        window->LoadIt(one);
        TBenchWindow::Settle();
        const TMemory before = TMemory::Now();
        window->LoadIt(all);
        TBenchWindow::Settle();
        const TMemory loaded = TMemory::Now();
        // What the load and the work it schedules hold for a while (the tags' reading of every
        // file, the session saved, the views' delayed layouts) is let go before the rows are
        // counted: the figure is taken once the tags are read (at most 300 seconds) and a second
        // of events no longer moves it by 1%.
        QElapsedTimer waited;
        waited.start();
        while (!window->Tags().Idle() && waited.elapsed() < 300000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        state.counters["tags_read"] = window->Tags().Idle();
        TMemory after = TMemory::Now();
        for (;;) {
            QElapsedTimer second;
            second.start();
            while (second.elapsed() < 1000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            const TMemory now = TMemory::Now();
            const double moved = std::abs(now.ResidentBytes - after.ResidentBytes);
            after = now;
            if (moved < 0.01 * (now.ResidentBytes - before.ResidentBytes) ||
                waited.elapsed() > 360000)
                break;
        }
        const double rows = window->FileList->Items()->Count();
        const double added = rows - 1;
        state.counters["settled_s"] = double(waited.elapsed()) / 1000;
        state.counters["at_load_B/entry"] = (loaded.ResidentBytes - before.ResidentBytes) / added;
        state.counters["rows"] = rows;
        state.counters["path_bytes"] = double(TreePath(library.Root, count - 1).size());
        state.counters["resident_B/entry"] = (after.ResidentBytes - before.ResidentBytes) / added;
        state.counters["heap_B/entry"] = (after.HeapBytes - before.HeapBytes) / added;
    }
}
BENCHMARK(BM_ResidentPerEntry)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Rows as a load makes them, outside any view: caption the file's name, path its one sub-item.
void Fill(TListItems& items, int count) {
    items.BeginUpdate();
    items.Clear();
    for (int i = 0; i < count; ++i) {
        TListItem* row = items.Add();
        std::string path = TreePath("/home/listener/Music", i);
        row->SetCaption(path.substr(path.rfind('/') + 1));
        row->SetSubItems({std::move(path)});
    }
    items.EndUpdate();
}

// The rows' own share: the same rows in a list of their own, outside the window, over the empty
// list.
void BM_RowsAlonePerEntry(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        TListItems items;
        const TMemory before = TMemory::Now();
        Fill(items, count);
        const TMemory after = TMemory::Now();
        state.counters["resident_B/entry"] = (after.ResidentBytes - before.ResidentBytes) / count;
        state.counters["heap_B/entry"] = (after.HeapBytes - before.HeapBytes) / count;
    }
}
BENCHMARK(BM_RowsAlonePerEntry)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The time of each run, as the median and the worst.
struct TRuns {
    std::vector<double> Seconds;
    void Report(benchmark::State& state) const {
        state.counters["median_ms"] = Median(Seconds) * 1000;
        state.counters["worst_ms"] = *std::max_element(Seconds.begin(), Seconds.end()) * 1000;
    }
};

template <typename Command> double Timed(Command command) {
    const auto start = TClock::now();
    command();
    return std::chrono::duration<double>(TClock::now() - start).count();
}

void BM_DeleteEverySecondRow(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TListItems items;
    TRuns runs;
    for (auto _ : state) {
        state.PauseTiming();
        Fill(items, count);
        for (int i = 0; i < items.Count(); i += 2)
            items.Item(i)->SetSelected(true);
        state.ResumeTiming();
        runs.Seconds.push_back(Timed([&] { items.DeleteSelected(); }));
        state.SetIterationTime(runs.Seconds.back());
    }
    runs.Report(state);
    state.counters["left"] = items.Count();
}

// The place among sorted captions is found by halving, the row goes in with its texts, and goes
// again (untimed) so that the list stays as it was.
void BM_InsertAtSortedPlace(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TListItems items;
    Fill(items, count);
    items.Sort([](const TListItem& row) { return std::string(row.SubItem(0)); },
               [](const std::string& a, const std::string& b) { return a < b; });
    TRuns runs;
    int odd = 1;
    for (auto _ : state) {
        odd = (odd * 7919) % 999983;
        std::string path = TreePath("/home/listener/Music", odd % count) + " (2).mp3";
        std::string name = path.substr(path.rfind('/') + 1);
        TListItem* row = nullptr;
        runs.Seconds.push_back(Timed([&] {
            int low = 0;
            int high = items.Count();
            while (low < high) {
                const int mid = low + (high - low) / 2;
                if (items.Item(mid)->SubItem(0) < path)
                    low = mid + 1;
                else
                    high = mid;
            }
            row = items.Insert(low);
            row->SetCaption(name);
            row->SetSubItems({path});
        }));
        state.SetIterationTime(runs.Seconds.back());
        state.PauseTiming();
        items.Delete(row->Index());
        state.ResumeTiming();
    }
    runs.Report(state);
}

// A row from the middle to a place a quarter further on, and (untimed) back.
void BM_MoveMiddleRow(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TListItems items;
    Fill(items, count);
    TRuns runs;
    for (auto _ : state) {
        runs.Seconds.push_back(Timed([&] { items.Move(count / 2, count / 2 + count / 4); }));
        state.SetIterationTime(runs.Seconds.back());
        state.PauseTiming();
        items.Move(count / 2 + count / 4, count / 2);
        state.ResumeTiming();
    }
    runs.Report(state);
}

#define KESTROVA_SIZES(bench)                                                                      \
    BENCHMARK(bench)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond)
KESTROVA_SIZES(BM_DeleteEverySecondRow)->Iterations(5);
KESTROVA_SIZES(BM_InsertAtSortedPlace)->Iterations(200);
KESTROVA_SIZES(BM_MoveMiddleRow)->Iterations(200);

} // namespace

KESTROVA_BENCHMARK_MAIN(QuietOffscreenHints())
