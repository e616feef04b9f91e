// Deleting half of a 100,000-entry playlist, scattered, and clearing all of it: neither may be
// quadratic in the playlist's length.
#include "BenchWindow.h"

#include "fileviews/FileListView.h"
#include "platform/widgets/TListItems.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Entries = 100000;

void Fill(TListItems& items) {
    for (int i = 0; i < Entries; ++i) {
        TListItem* row = items.Add();
        row->SetCaption("Track " + std::to_string(i));
        row->SetSubItems({"/music/" + std::to_string(i) + ".mp3"});
    }
}

void BM_DeleteEverySecondEntry(benchmark::State& state) {
    TBenchWindow window;
    TListItems& items = *window->FileList->Items();
    for (auto _ : state) {
        state.PauseTiming();
        items.Clear();
        Fill(items);
        for (int i = 0; i < Entries; i += 2)
            items.Item(i)->SetSelected(true);
        state.ResumeTiming();
        window->TBDeleteClick();
    }
    state.counters["left"] = items.Count();
}
BENCHMARK(BM_DeleteEverySecondEntry)->Unit(benchmark::kMillisecond);

void BM_ClearTheWholePlaylist(benchmark::State& state) {
    TBenchWindow window;
    TListItems& items = *window->FileList->Items();
    for (auto _ : state) {
        state.PauseTiming();
        Fill(items);
        state.ResumeTiming();
        window->ClearClick();
    }
}
BENCHMARK(BM_ClearTheWholePlaylist)->Unit(benchmark::kMillisecond);

} // namespace

KESTROVA_BENCHMARK_MAIN({})
