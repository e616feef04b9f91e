// SPDX-License-Identifier: GPL-3.0-or-later
// The playlist's commands on 100,000 and 1,000,000 entries in the shown window, each timed up to
// the views having taken its notices: deleting half of the entries (scattered, selected),
// clearing, selecting all (Ctrl+A), one arrow key, inserting an entry at its sorted place, and
// moving the focused entry. None may grow with the playlist's length faster than it must; at
// 1,000,000 each stays below 50 ms, a key press below 16 ms.
#include "BenchWindow.h"

#include "core/rows/TListItems.h"
#include "features/PlaylistTags.h"
#include "features/SessionKeeper.h"
#include "fileviews/FileListView.h"
#include "platform/widgets/TCustomListView.h"

#include <QAbstractItemView>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

// Every event that is due handled, and what the last fill or command set going in the
// background finished: the tag reading (for every entry) and the session's save a few seconds
// after a change. A command is timed with what it does itself, not with a save or tag results
// of the fill before it that happen to fall due while it runs.
void Settle(TBenchWindow& window) {
    TBenchWindow::Settle();
    while (!window->Tags().Idle() || window->SessionKeeper->SavePending())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    TBenchWindow::Settle();
}

// Entries with paths of about 60 bytes and captions in ascending order, as long as file names
// are (past the text's own short buffer, so each lives on the heap as a real one does).
void Fill(TBenchWindow& window, int count) {
    TListItems& items = *window->FileList->Items();
    items.BeginUpdate();
    items.Clear();
    for (int i = 0; i < count; ++i) {
        TListItem* row = items.Add();
        char caption[48];
        std::snprintf(caption, sizeof caption, "Artist - Track %07d", i * 2);
        row->SetCaption(caption);
        row->SetSubItems(
            {"/home/listener/Music/Some Artist/Album " + std::to_string(i / 12) + "/track.mp3"});
    }
    items.EndUpdate();
    Settle(window);
}

// A window on screen with count entries.
struct TFilled {
    explicit TFilled(int count) : Items(*Window->FileList->Items()) {
        Window.Show();
        Fill(Window, count);
    }
    TBenchWindow Window;
    TListItems& Items;
};

// Times one command up to the views having handled what it told them.
template <typename Command> double Timed(Command command) {
    const auto start = TClock::now();
    command();
    QCoreApplication::processEvents();
    return std::chrono::duration<double>(TClock::now() - start).count();
}

// The runs of one command: each is given to the benchmark, and the median and the worst are
// shown beside the mean, as the goal is told in both.
struct TRuns {
    explicit TRuns(benchmark::State& state) : State(state) {}
    ~TRuns() {
        if (Times.empty())
            return;
        State.counters["median_ms"] = Median(Times) * 1000;
        State.counters["worst_ms"] = *std::max_element(Times.begin(), Times.end()) * 1000;
    }
    void Add(double seconds) {
        State.SetIterationTime(seconds);
        Times.push_back(seconds);
    }
    benchmark::State& State;
    std::vector<double> Times;
};

void Key(TBenchWindow& window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(window->FileList->CurrentView(), &press);
}

void BM_DeleteEverySecondEntry(benchmark::State& state) {
    TFilled list(static_cast<int>(state.range(0)));
    TRuns runs(state);
    for (auto _ : state) {
        state.PauseTiming();
        Fill(list.Window, static_cast<int>(state.range(0)));
        for (int i = 0; i < list.Items.Count(); i += 2)
            list.Items.Item(i)->SetSelected(true);
        Settle(list.Window);
        state.ResumeTiming();
        runs.Add(Timed([&] { list.Window->TBDeleteClick(); }));
    }
    state.counters["left"] = list.Items.Count();
}

void BM_ClearTheWholePlaylist(benchmark::State& state) {
    TFilled list(static_cast<int>(state.range(0)));
    TRuns runs(state);
    for (auto _ : state) {
        state.PauseTiming();
        Fill(list.Window, static_cast<int>(state.range(0)));
        state.ResumeTiming();
        runs.Add(Timed([&] { list.Window->ClearClick(); }));
    }
}

void BM_SelectAllByKey(benchmark::State& state) {
    TFilled list(static_cast<int>(state.range(0)));
    TRuns runs(state);
    for (auto _ : state) {
        state.PauseTiming();
        list.Items.ClearSelection();
        Settle(list.Window);
        state.ResumeTiming();
        runs.Add(Timed([&] { Key(list.Window, Qt::Key_A, Qt::ControlModifier); }));
    }
    state.counters["selected"] = list.Items.SelCount();
}

// Argument 1: how many rows are selected when the key comes (1, or every row).
void BM_ArrowKeyDown(benchmark::State& state) {
    TFilled list(static_cast<int>(state.range(0)));
    TRuns runs(state);
    const bool all = state.range(1) != 1;
    list.Items.SetFocused(list.Items.Item(list.Items.Count() / 2));
    list.Items.Focused()->SetSelected(true);
    for (auto _ : state) {
        state.PauseTiming();
        if (all)
            list.Items.SelectAll();
        if (list.Items.Focused()->Index() == list.Items.Count() - 1)
            list.Items.SetFocused(list.Items.Item(0));
        Settle(list.Window);
        state.ResumeTiming();
        runs.Add(Timed([&] { Key(list.Window, Qt::Key_Down); }));
    }
    state.counters["selected"] = list.Items.SelCount();
}

// The place where a caption belongs among sorted ones is found by halving, as a sorted insert
// does; then the entry goes in, and goes again (untimed) so that the list stays as it was.
void BM_InsertAtSortedPlace(benchmark::State& state) {
    TFilled list(static_cast<int>(state.range(0)));
    TRuns runs(state);
    TListItems& items = list.Items;
    int odd = 1;
    for (auto _ : state) {
        char caption[48];
        std::snprintf(caption, sizeof caption, "Artist - Track %07d",
                      (odd = (odd * 7919) % 999983) | 1);
        const std::string key = caption;
        TListItem* row = nullptr;
        runs.Add(Timed([&] {
            int low = 0;
            int high = items.Count();
            while (low < high) {
                const int mid = low + (high - low) / 2;
                if (items.Item(mid)->Caption() < key)
                    low = mid + 1;
                else
                    high = mid;
            }
            row = items.Insert(low);
            row->SetCaption(key);
            row->SetSubItems({"/home/listener/Music/Some Artist/Album new/track.mp3"});
        }));
        state.PauseTiming();
        items.Delete(row->Index());
        Settle(list.Window);
        state.ResumeTiming();
    }
}

// Move Forward on an entry in the middle: a copy goes in beside it and the neighbour goes.
void BM_MoveEntryForward(benchmark::State& state) {
    TFilled list(static_cast<int>(state.range(0)));
    TRuns runs(state);
    list.Items.SetFocused(list.Items.Item(list.Items.Count() / 2));
    for (auto _ : state)
        runs.Add(Timed([&] { list.Window->MoveFwdClick(); }));
    state.counters["at"] = list.Items.Focused()->Index();
}

// The rows and the playlist view alone, without the window's other listeners (tags, history,
// undo): how much of a command is the view's. Argument 1: the style, 0 the list, 1 the report.
// Every second row is taken (kept, as Delete does for undo) and put back, or all are.
void BM_ViewTakesAndPutsBack(benchmark::State& state) {
    TCustomListView view;
    view.SetColumns({{"Files", 200}, {"Paths", 400}});
    view.SetViewStyle(state.range(1) == 1 ? TViewStyle::vsReport : TViewStyle::vsList);
    view.resize(600, 400);
    view.show();
    TListItems& items = *view.Items();
    items.BeginUpdate();
    for (int i = 0; i < state.range(0); ++i) {
        TListItem* row = items.Add();
        row->SetCaption("Artist - Track " + std::to_string(i * 2));
        row->SetSubItems({"/home/listener/Music/Some Artist/Album/track.mp3"});
    }
    items.EndUpdate();
    TBenchWindow::Settle();
    const bool all = state.range(2) == 1;
    std::vector<double> takes;
    std::vector<double> puts;
    for (auto _ : state) {
        state.PauseTiming();
        if (!all) {
            TRowRuns everySecond;
            for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(items.Count()); i += 2)
                everySecond.emplace_back(i, i);
            items.SelectRuns(everySecond);
        }
        TBenchWindow::Settle();
        state.ResumeTiming();
        TKeptRows kept;
        const double take = Timed([&] { kept = all ? items.TakeAll() : items.TakeSelected(); });
        state.PauseTiming();
        TBenchWindow::Settle();
        state.ResumeTiming();
        const double put = Timed([&] { items.Put(std::move(kept)); });
        state.SetIterationTime(take + put);
        takes.push_back(take);
        puts.push_back(put);
        state.PauseTiming();
        items.ClearSelection();
        TBenchWindow::Settle();
        state.ResumeTiming();
    }
    state.counters["take_median_ms"] = Median(takes) * 1000;
    state.counters["take_worst_ms"] = *std::max_element(takes.begin(), takes.end()) * 1000;
    state.counters["put_median_ms"] = Median(puts) * 1000;
    state.counters["put_worst_ms"] = *std::max_element(puts.begin(), puts.end()) * 1000;
}

#define KESTROVA_SIZES(bench)                                                                      \
    BENCHMARK(bench)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond)
KESTROVA_SIZES(BM_DeleteEverySecondEntry)->Iterations(3);
KESTROVA_SIZES(BM_ClearTheWholePlaylist)->Iterations(3);
KESTROVA_SIZES(BM_SelectAllByKey);
BENCHMARK(BM_ArrowKeyDown)
    ->Args({100000, 1})
    ->Args({1000000, 1})
    ->Args({1000000, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
KESTROVA_SIZES(BM_InsertAtSortedPlace);
KESTROVA_SIZES(BM_MoveEntryForward);
BENCHMARK(BM_ViewTakesAndPutsBack)
    ->Args({1000000, 0, 0})
    ->Args({1000000, 0, 1})
    ->Args({1000000, 1, 0})
    ->Args({1000000, 1, 1})
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

KESTROVA_BENCHMARK_MAIN(QuietOffscreenHints())
