// A shuffled Next near the end of a cycle: one entry left to play among many, so the draw
// rejects almost every row it picks. It has to stay far below a frame's time.
#include "BenchWindow.h"

#include "fileviews/FileListView.h"
#include "platform/widgets/TListItems.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

void BM_ShuffledNextWithOneEntryLeft(benchmark::State& state) {
    TBenchWindow window;
    TFakeMediaDevice& media = window.Media;
    TListItems& items = *window->FileList->Items();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        TListItem* row = items.Add();
        const std::string path = "/music/" + std::to_string(i) + ".wav";
        row->SetCaption(std::to_string(i));
        row->SetSubItems({path});
        media.Lengths[path] = 1000;
    }
    window->ShuffleClick();
    std::mt19937 pick(7);
    for (auto _ : state) {
        state.PauseTiming();
        const int left = std::uniform_int_distribution<int>(0, count - 1)(pick);
        items.SelectRange(left, left, false);
        state.ResumeTiming();
        window->NextSClick();
        benchmark::DoNotOptimize(items.Focused());
    }
}
BENCHMARK(BM_ShuffledNextWithOneEntryLeft)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

} // namespace

KESTROVA_BENCHMARK_MAIN({})
