// SPDX-License-Identifier: GPL-3.0-or-later
// A shuffled Next near the end of a cycle: one entry left to play among many, so the draw
// rejected almost every row it picked when it drew over the whole list. It has to stay far
// below a frame's time, with the window shown.
#include "BenchWindow.h"

#include "core/rows/TListItems.h"
#include "fileviews/FileListView.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

void BM_ShuffledNextWithOneEntryLeft(benchmark::State& state) {
    TBenchWindow window;
    TFakeMediaDevice& media = window.Media;
    TListItems& items = *window->FileList->Items();
    const int count = static_cast<int>(state.range(0));
    window.Show();
    items.BeginUpdate();
    for (int i = 0; i < count; ++i) {
        TListItem* row = items.Add();
        const std::string path = "/music/" + std::to_string(i) + ".wav";
        row->SetCaption(std::to_string(i));
        row->SetSubItems({path});
        media.Lengths[path] = 1000;
    }
    items.EndUpdate();
    window->ShuffleClick();
    TBenchWindow::Settle();
    std::mt19937 pick(7);
    for (auto _ : state) {
        state.PauseTiming();
        const int left = std::uniform_int_distribution<int>(0, count - 1)(pick);
        items.SelectRange(left, left, false);
        TBenchWindow::Settle();
        state.ResumeTiming();
        window->NextSClick();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(items.Focused());
    }
}
BENCHMARK(BM_ShuffledNextWithOneEntryLeft)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

} // namespace

KESTROVA_BENCHMARK_MAIN(QuietOffscreenHints())
