// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping and bringing back the session of a 100,000-entry playlist: the write the autosave makes
// (2 s after the last edit, on the window's thread, so its length is how long the window stalls)
// and the start that restores it.
#include "BenchWindow.h"

#include "features/SessionKeeper.h"
#include "fileviews/FileListView.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Entries = 100000;

void Fill(TKestrova& window) {
    TListItems& items = *window.FileList->Items();
    items.BeginUpdate();
    for (int i = 0; i < Entries; ++i) {
        TListItem* row = items.Add();
        row->SetCaption("Track " + std::to_string(i));
        row->SetSubItems({"/music/cd" + std::to_string(i / 1000) + "/track " +
                          std::to_string(i % 1000) + ".mp3"});
    }
    items.EndUpdate();
    items.SetFocused(items.Item(Entries / 2));
}

void BM_SaveSession(benchmark::State& state) {
    TBenchWindow window;
    Fill(*window.Window);
    for (auto _ : state)
        window->SessionKeeper->Save();
    state.counters["entries/s"] =
        benchmark::Counter(Entries, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SaveSession)->Unit(benchmark::kMillisecond);

void BM_RestoreSessionAtStart(benchmark::State& state) {
    TBenchWindow saved;
    Fill(*saved.Window);
    saved->SessionKeeper->Save();
    const TConfigFolder folder = saved->Services().ConfigFolder;
    for (auto _ : state) {
        // A start after a run that did not end: the session comes back, nothing plays.
        TFakeDialogs dialogs;
        TFakeMediaDevice media;
        TApplication::Instance()->SetDialogs(&dialogs);
        const TKestrova window(TKestrovaServices{folder, &dialogs, &media});
        benchmark::DoNotOptimize(window.FileList->Items()->Count());
        TApplication::Instance()->SetDialogs(nullptr);
    }
    state.counters["entries/s"] =
        benchmark::Counter(Entries, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RestoreSessionAtStart)->Unit(benchmark::kMillisecond);

} // namespace

KESTROVA_BENCHMARK_MAIN({})
