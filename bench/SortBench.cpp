// SPDX-License-Identifier: GPL-3.0-or-later
// The playlist kept in caption order: switching sorting on for 100,000 entries, one rename and one
// move among 100,000 sorted entries, and a folder of 10,000 files added to a sorted playlist
// beside the same add unsorted, which shows that no insertion sorts the whole list again.
#include "BenchWindow.h"

#include "core/rows/TListItems.h"
#include "fileviews/FileListView.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>

#include <algorithm>
#include <numeric>
#include <random>

namespace {

constexpr int Entries = 100000;
constexpr int FolderFiles = 10000;

// Names as a music collection has them: track numbers, a few words, shared beginnings.
std::string Caption(std::mt19937& random) {
    static const char* const words[] = {"Come",  "Together", "Something", "Silver", "Hammer",
                                        "Oh",    "darling",  "Octopus",   "Garden", "want",
                                        "Here",  "Comes",    "the",       "Sun",    "Because",
                                        "never", "Give",     "me",        "Your",   "Money"};
    std::string caption = std::to_string(1 + random() % 20) + " - ";
    for (int w = 0; w < 3; ++w)
        caption += std::string(words[random() % std::size(words)]) + " ";
    return caption + ".mp3";
}

void Fill(TListItems& items) {
    std::mt19937 random(7);
    for (int i = 0; i < Entries; ++i) {
        TListItem* row = items.Add();
        row->SetCaption(Caption(random));
        row->SetSubItems({"/music/" + std::to_string(i) + ".mp3"});
    }
}

void Shuffle(TListItems& items) {
    std::vector<int> order(static_cast<std::size_t>(items.Count()));
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), std::mt19937(11));
    items.Reorder(order);
}

void BM_SortingSwitchedOn(benchmark::State& state) {
    TBenchWindow window;
    window->show();
    TListItems& items = *window->FileList->Items();
    Fill(items);
    for (auto _ : state) {
        state.PauseTiming();
        Shuffle(items);
        state.ResumeTiming();
        window->Sort1Click(); // on
        state.PauseTiming();
        window->Sort1Click(); // off, keeping the order
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SortingSwitchedOn)->Unit(benchmark::kMillisecond);

// Each rename sends an entry from the start of the list to its end or back.
void BM_RenameWhileSorted(benchmark::State& state) {
    TBenchWindow window;
    window->show();
    TListItems& items = *window->FileList->Items();
    Fill(items);
    window->Sort1Click();
    TListItem* row = items.Item(0);
    bool last = false;
    for (auto _ : state) {
        last = !last;
        row->SetCaption(last ? "zz last" : "00 first");
    }
    state.counters["place"] = row->Index();
}
BENCHMARK(BM_RenameWhileSorted)->Unit(benchmark::kMicrosecond);

// Moves forward and back by turns, in the middle of the sorted list.
void BM_MoveWhileSorted(benchmark::State& state) {
    TBenchWindow window;
    window->show();
    TListItems& items = *window->FileList->Items();
    Fill(items);
    window->Sort1Click();
    items.SetFocused(items.Item(Entries / 2));
    bool forward = false;
    for (auto _ : state) {
        forward = !forward;
        forward ? window->MoveFwdClick() : window->MoveBackClick();
    }
    state.counters["entries"] = items.Count();
}
BENCHMARK(BM_MoveWhileSorted)->Unit(benchmark::kMicrosecond);

QTemporaryDir* MusicFolder() {
    static QTemporaryDir* folder = [] {
        auto* made = new QTemporaryDir;
        std::mt19937 random(3);
        for (int i = 0; i < FolderFiles; ++i) {
            QFile file(
                made->path() +
                QStringLiteral("/%1 %2.mp3").arg(QString::fromStdString(Caption(random))).arg(i));
            if (!file.open(QIODevice::WriteOnly))
                std::abort();
        }
        return made;
    }();
    return folder;
}

// A folder added as a person adds it; range(0) is 1 for a sorted playlist, 0 for the baseline.
void BM_AddFolder(benchmark::State& state) {
    TBenchWindow window;
    window->show();
    TListItems& items = *window->FileList->Items();
    if (state.range(0) != 0)
        window->Sort1Click();
    const std::string folder = MusicFolder()->path().toStdString();
    for (auto _ : state) {
        state.PauseTiming();
        items.Clear();
        state.ResumeTiming();
        window->FileList->AddFile(folder);
    }
    state.counters["entries"] = items.Count();
}
BENCHMARK(BM_AddFolder)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

KESTROVA_BENCHMARK_MAIN()
