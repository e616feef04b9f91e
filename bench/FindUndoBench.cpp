// SPDX-License-Identifier: GPL-3.0-or-later
// Jump to File and Undo on 100,000 and 1,000,000 entries in the shown window, each timed up to
// the views having taken its notices. The goals: every keystroke of a typed phrase shows its
// results within 16 ms (median and worst, and the first, one-letter query on its own); taking
// back a Clear and a Delete of every second entry takes under 50 ms each; keeping either step
// costs no copy of the rows (the resident memory a step adds is counted).
#include "BenchWindow.h"
#include "ResidentMemory.h"

#include "core/rows/PlaylistUndo.h"
#include "core/rows/TListItems.h"
#include "core/text/SearchFolding.h"
#include "features/JumpToFile.h"
#include "fileviews/FileListView.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QLineEdit>
#include <QListView>
#include <QMenu>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

const std::string Phrase = "lights zeb";

// Words made of syllables, so that letters and pairs of letters are as common as in titles.
std::vector<std::string> Vocabulary() {
    const char* syllables[] = {"ka", "lo", "mi", "ne", "ra", "to", "shi", "ven", "dor", "la",
                               "gh", "st", "ze", "bu", "ar", "el", "on",  "ri",  "sa",  "tu"};
    std::mt19937 random(38);
    std::vector<std::string> words;
    for (int i = 0; i < 400; ++i) {
        std::string word;
        const int count = 2 + static_cast<int>(random() % 3);
        for (int s = 0; s < count; ++s)
            word += syllables[random() % std::size(syllables)];
        word[0] = static_cast<char>(word[0] - 'a' + 'A');
        words.push_back(word);
    }
    return words;
}

// Entries shaped like a library: Artist/Album folders of about ten files, paths of about 90
// bytes, captions of three words; one "Harbour Lights Zebra" at 70% of the list.
void Fill(TListItems& items, int count) {
    const std::vector<std::string> words = Vocabulary();
    std::mt19937 random(1);
    const auto word = [&] { return words[random() % words.size()]; };
    items.BeginUpdate();
    items.Clear();
    std::string artist;
    std::string album;
    for (int i = 0; i < count; ++i) {
        if (i % 10 == 0) {
            album = word() + " " + word();
            if (i % 100 == 0)
                artist = word() + " " + word();
        }
        const std::string number = std::to_string(10 + i % 10);
        const std::string caption =
            i == count * 7 / 10 ? "Harbour Lights Zebra" : word() + " " + word() + " " + word();
        TListItem* row = items.Add();
        row->SetCaption(number + " " + caption);
        row->SetSubItems({"/home/listener/Music/" + artist + "/" + album + "/" + number + " " +
                          caption + ".mp3"});
    }
    items.EndUpdate();
    TBenchWindow::Settle();
}

struct TFilled {
    explicit TFilled(int count) : Items(*Window->FileList->Items()) {
        Window.Show();
        Fill(Items, count);
    }
    QAction& EditItem(const char* caption) {
        for (QAction* item : Window->Edit1->menu()->actions())
            if (item->text().startsWith(QString::fromLatin1(caption)))
                return *item;
        throw std::logic_error("no such item");
    }
    TBenchWindow Window;
    TListItems& Items;
};

template <typename Command> double Timed(Command command) {
    const auto start = TClock::now();
    command();
    QCoreApplication::processEvents();
    return std::chrono::duration<double>(TClock::now() - start).count();
}

double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times.empty() ? 0 : times[times.size() / 2];
}

// How many rows the matching rule itself finds for query, row by row, as a check of what the
// window reports.
int FoundByTheRule(const TListItems& items, const std::string& query) {
    const TSearchFolding folding;
    const std::vector<std::string> words = SearchWords(folding, query);
    int found = 0;
    items.ForEachRow(0, items.Count() - 1, [&](const TListItem& row) {
        std::string text = row.Caption();
        text += '\n';
        text += row.SubItem(0);
        found += HoldsEveryWord(folding.Fold(text), words) ? 1 : 0;
    });
    return found;
}

// Each iteration types one more letter of the phrase into the open window; a phrase typed in
// full is cleared (untimed) and typed again. The first phrase typed is checked against the rule
// letter by letter (untimed): a fast wrong answer is no answer.
void BM_JumpToFileKeystroke(benchmark::State& state) {
    TFilled list(static_cast<int>(state.range(0)));
    TJumpToFile& jump = list.Window->JumpToFile();
    QLineEdit& query = jump.QueryBox();
    const QAbstractItemModel& results = *jump.ResultList().model();
    const TMemory closed = TMemory::Now();
    const auto opened = TClock::now();
    jump.Open();
    // The index is made while the window is open, a slice at a time.
    while (results.rowCount() == 0)
        QCoreApplication::processEvents();
    state.counters["index_ms"] =
        std::chrono::duration<double, std::milli>(TClock::now() - opened).count();
    state.counters["index_resident_MB"] =
        (TMemory::Now().ResidentBytes - closed.ResidentBytes) / 1e6;
    std::vector<double> times;
    std::vector<std::vector<double>> perLetter(Phrase.size());
    std::size_t typed = 0;
    int phrases = 0;
    int found = 0;
    for (auto _ : state) {
        if (typed == Phrase.size()) {
            state.PauseTiming();
            found = jump.Found();
            query.clear();
            TBenchWindow::Settle();
            typed = 0;
            ++phrases;
            state.ResumeTiming();
        }
        const double time = Timed([&] { query.insert(QString(QLatin1Char(Phrase[typed]))); });
        state.SetIterationTime(time);
        perLetter[typed].push_back(time);
        times.push_back(time);
        ++typed;
        if (phrases == 0) {
            state.PauseTiming();
            const std::string sofar = Phrase.substr(0, typed);
            if (jump.Found() != FoundByTheRule(list.Items, sofar))
                state.SkipWithError(("a wrong count for \"" + sofar + "\"").c_str());
            state.ResumeTiming();
        }
    }
    state.counters["median_ms"] = Median(times) * 1000;
    state.counters["worst_ms"] = *std::max_element(times.begin(), times.end()) * 1000;
    state.counters["one_letter_ms"] = Median(perLetter[0]) * 1000;
    state.counters["found"] = found;
    for (std::size_t letter = 0; letter < perLetter.size(); ++letter) {
        const std::vector<double>& letterTimes = perLetter[letter];
        if (letterTimes.empty())
            continue;
        const std::string name = "L" + std::to_string(letter + 1);
        state.counters[name + "_med"] = Median(letterTimes) * 1000;
        state.counters[name + "_max"] =
            *std::max_element(letterTimes.begin(), letterTimes.end()) * 1000;
    }
}

// Argument 1: 0 takes back a Clear, 1 a Delete of every second entry.
void BM_UndoOfAnEdit(benchmark::State& state) {
    TFilled list(static_cast<int>(state.range(0)));
    const bool half = state.range(1) == 1;
    double keptBytes = 0;
    std::vector<double> times;
    for (auto _ : state) {
        state.PauseTiming();
        if (half) {
            TRowRuns everySecond;
            for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(list.Items.Count()); i += 2)
                everySecond.emplace_back(i, i);
            list.Items.SelectRuns(everySecond);
        }
        TBenchWindow::Settle();
        const TMemory before = TMemory::Now();
        if (half)
            list.Window->TBDeleteClick();
        else
            list.Window->ClearClick();
        TBenchWindow::Settle();
        keptBytes = TMemory::Now().ResidentBytes - before.ResidentBytes;
        state.ResumeTiming();
        times.push_back(Timed([&] { list.EditItem("Undo").trigger(); }));
        state.SetIterationTime(times.back());
        state.PauseTiming();
        if (list.Items.Count() != static_cast<int>(state.range(0)))
            state.SkipWithError("the entries did not come back");
        list.Items.ClearSelection();
        list.Window->Undo().Forget();
        TBenchWindow::Settle();
        state.ResumeTiming();
    }
    state.counters["step_resident_MB"] = keptBytes / 1e6;
    state.counters["median_ms"] = Median(times) * 1000;
    state.counters["worst_ms"] = *std::max_element(times.begin(), times.end()) * 1000;
}

BENCHMARK(BM_JumpToFileKeystroke)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoOfAnEdit)
    ->Args({100000, 0})
    ->Args({1000000, 0})
    ->Args({100000, 1})
    ->Args({1000000, 1})
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

KESTROVA_BENCHMARK_MAIN(QuietOffscreenHints())
