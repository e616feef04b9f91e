// SPDX-License-Identifier: GPL-3.0-or-later
// Tags of a library of 100,000 files of mixed kinds (MP3, FLAC, Ogg Vorbis, WAV with real tags,
// in Artist/Album folders of 10 files, written once by the bench itself):
// - the add of the tree to a playlist view, bare and with the tags feature over it;
// - reading every file's tags on the scanner's workers, against a single-threaded floor of open,
//   read of the first 64 KiB and close of each file, measured in the same run;
// - a load of the same entries into the window with a warm tag cache or none, tag columns shown or
//   not: until every tag is shown, against the load alone, with the longest gap between two
//   event-loop turns while the tags arrive, and the heap the tags take per entry.
// Each figure that is a ratio is taken run by run, its baseline measured right before it in the
// same process; medians and worst runs are given. KESTROVA_TAG_BENCH_FILES sets another number
// of files, KESTROVA_TAG_BENCH_DIR a folder that keeps the library between runs.
#include "BenchWindow.h"

#include "support/TaggedFiles.h"

#include "core/formats/MplFormat.h"
#include "core/formats/OwnSettings.h"
#include "core/fs/FileIo.h"
#include "core/fs/ShellInfo.h"
#include "features/PlaylistTags.h"
#include "fileviews/FileListView.h"
#include "platform/tags/TagScanner.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

using TClock = std::chrono::steady_clock;

double Seconds(TClock::time_point since) {
    return std::chrono::duration<double>(TClock::now() - since).count();
}

int FileCount() {
    const QByteArray given = qgetenv("KESTROVA_TAG_BENCH_FILES");
    return given.isEmpty() ? 100000 : std::max(40, given.toInt());
}

// The library: Artist/Album folders of 10 tracks, each album of one kind, every file tagged with
// its artist, album, title and track.
struct TLibrary {
    TLibrary() {
        // KESTROVA_TAG_BENCH_DIR keeps the library between runs: it is made there once.
        const QByteArray kept = qgetenv("KESTROVA_TAG_BENCH_DIR");
        Root = kept.isEmpty() ? Dir.path().toStdString() : std::string(kept.constData());
        const std::string& root = Root;
        QDir().mkpath(QString::fromStdString(root));
        const TTaggedFormat formats[] = {TTaggedFormat::Mp3, TTaggedFormat::Flac,
                                         TTaggedFormat::Ogg, TTaggedFormat::Wav};
        std::string templates[4];
        for (int f = 0; f < 3; ++f) {
            const std::string path = root + "/template." + TaggedExtension(formats[f]);
            WriteEncoded(path, formats[f], 1000);
            templates[f] = *ReadFileIfExists(path);
        }
        const int count = FileCount();
        const std::string made = root + "/made-" + std::to_string(count);
        const bool reuse = !kept.isEmpty() && ReadFileIfExists(made).has_value();
        for (int i = 0; i < count; ++i) {
            const int album = i / 10;
            const TTaggedFormat format = formats[album % 4];
            const std::string folder =
                root + "/Artist " + std::to_string(album / 5) + "/Album " + std::to_string(album);
            if (i % 10 == 0 && !reuse)
                QDir().mkpath(QString::fromStdString(folder));
            Paths.push_back(folder + "/" + std::to_string(i % 10 + 1) + " Title of track " +
                            std::to_string(i) + "." + TaggedExtension(format));
        }
        // Tagging is the slow part of making the library: it runs on every core.
        std::atomic<std::size_t> next = 0;
        std::vector<std::thread> writers;
        for (unsigned w = 0; !reuse && w < std::max(2u, std::thread::hardware_concurrency()); ++w)
            writers.emplace_back([&] {
                for (std::size_t i = next++; i < Paths.size(); i = next++) {
                    const int album = static_cast<int>(i / 10);
                    TTagText tags;
                    tags.Artist = "Artist " + std::to_string(album / 5);
                    tags.Album = "Album " + std::to_string(album);
                    tags.Title = "Title of track " + std::to_string(i);
                    tags.Track = static_cast<std::uint32_t>(i % 10 + 1);
                    if (album % 4 == 3) {
                        WriteInfoWav(Paths[i], tags.Artist, tags.Title, tags.Album, 1000);
                        continue;
                    }
                    ReplaceFile(Paths[i], templates[album % 4]);
                    WriteTags(Paths[i], tags);
                }
            });
        for (std::thread& writer : writers)
            writer.join();
        std::vector<std::pair<std::string, std::string>> entries;
        for (const std::string& path : Paths)
            entries.emplace_back(path.substr(path.rfind('/') + 1), path);
        PlayList = root + "/library.mpl";
        ReplaceFile(PlayList, PlayListFileText(entries));
        CacheFile = root + "/cache/tags.cache";
        QFile::remove(QString::fromStdString(CacheFile));
        QFile::remove(QString::fromStdString(CacheFile + ".scan"));
        if (!reuse)
            ReplaceFile(made, "made\n");
    }
    QTemporaryDir Dir;
    std::string Root;
    std::vector<std::string> Paths;
    std::string PlayList;
    std::string CacheFile;
};

const TLibrary& Library() {
    static const TLibrary library;
    return library;
}

// The floor any reader must pay: each file opened, its first 64 KiB read, closed; one thread.
std::size_t OpenReadClose(const std::vector<std::string>& paths) {
    std::vector<char> buffer(64 * 1024);
    std::size_t bytes = 0;
    for (const std::string& path : paths) {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        const ssize_t got = read(fd, buffer.data(), buffer.size());
        bytes += got > 0 ? static_cast<std::size_t>(got) : 0;
        close(fd);
    }
    return bytes;
}

// The worst of a few runs, the figure a goal must hold for as well as the median.
double Worst(const std::vector<double>& runs, bool highIsWorse = true) {
    if (runs.empty())
        return 0;
    return highIsWorse ? *std::max_element(runs.begin(), runs.end())
                       : *std::min_element(runs.begin(), runs.end());
}

// Every file's tags read on the scanner's workers; returns how many files gave a title.
std::size_t ScanAll(const TLibrary& library, int workers) {
    TTagScanner scanner(ReadTags, nullptr, workers);
    std::vector<TTagJob> jobs;
    for (std::size_t i = 0; i < library.Paths.size(); ++i)
        jobs.push_back({i, library.Paths[i]});
    scanner.Scan(std::move(jobs));
    std::size_t read = 0;
    std::size_t done = 0;
    while (done < library.Paths.size()) {
        for (const TTagResult& result : scanner.Take(4096)) {
            ++done;
            read += result.Tags && !result.Tags->Title.empty();
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return read;
}

// Each run reads the files once for the floor and once on the workers, one right after the
// other, so both see the same machine; the ratio is taken run by run.
void BM_ScanAgainstFloor(benchmark::State& state) {
    const TLibrary& library = Library();
    const int workers =
        state.range(0) > 0 ? static_cast<int>(state.range(0)) : TTagScanner::DefaultWorkers();
    const double files = double(library.Paths.size());
    OpenReadClose(library.Paths);
    std::vector<double> floorRates, rates, ratios;
    std::size_t read = 0;
    for (auto _ : state) {
        TClock::time_point start = TClock::now();
        benchmark::DoNotOptimize(OpenReadClose(library.Paths));
        const double floor = Seconds(start);
        start = TClock::now();
        read = ScanAll(library, workers);
        const double scan = Seconds(start);
        state.SetIterationTime(scan);
        floorRates.push_back(files / floor);
        rates.push_back(files / scan);
        ratios.push_back(scan / floor);
    }
    state.counters["workers"] = workers;
    state.counters["floor_files/s"] = Median(floorRates);
    state.counters["files/s"] = Median(rates);
    state.counters["worst_files/s"] = Worst(rates, false);
    state.counters["x_floor"] = Median(ratios);
    state.counters["worst_x_floor"] = Worst(ratios);
    state.counters["tagged"] = double(read);
}
BENCHMARK(BM_ScanAgainstFloor)
    ->Arg(0)
    ->Arg(4)
    ->Arg(8)
    ->ArgName("workers")
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// The scanner alone over a warm cache: every file stat-ed and found there, none read.
void BM_ScanWithWarmCache(benchmark::State& state) {
    const TLibrary& library = Library();
    const auto workers = static_cast<int>(state.range(0));
    const std::string file = library.CacheFile + ".scan";
    {
        TTagScanner scanner(ReadTags, std::make_shared<TTagCache>(file), workers);
        std::vector<TTagJob> jobs;
        for (std::size_t i = 0; i < library.Paths.size(); ++i)
            jobs.push_back({i, library.Paths[i]});
        scanner.Scan(std::move(jobs));
        while (!scanner.Idle()) {
            scanner.Take(100000);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    for (auto _ : state) {
        TTagScanner scanner(ReadTags, std::make_shared<TTagCache>(file), workers);
        std::vector<TTagJob> jobs;
        for (std::size_t i = 0; i < library.Paths.size(); ++i)
            jobs.push_back({i, library.Paths[i]});
        const TClock::time_point start = TClock::now();
        scanner.Scan(std::move(jobs));
        std::size_t done = 0;
        while (done < library.Paths.size()) {
            done += scanner.Take(100000).size();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        state.SetIterationTime(Seconds(start));
    }
    state.counters["files/s"] = benchmark::Counter(double(library.Paths.size()),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ScanWithWarmCache)
    ->Arg(1)
    ->Arg(4)
    ->Arg(8)
    ->ArgName("workers")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// A shown playlist view, with the tags feature over it or not.
struct TAddView {
    explicit TAddView(bool withTags)
        : Settings(TConfigFolder(Config.path().toStdString())), View(Shell, Filter) {
        View.resize(600, 400);
        View.show();
        if (withTags)
            Tags = std::make_unique<TPlaylistTags>(View, Settings, Menu, std::string());
    }
    // The tree added as the window adds it, until the view has taken it in.
    double Add(const std::string& tree) {
        View.Items()->Clear();
        if (Tags)
            while (!Tags->Idle())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        TBenchWindow::Settle();
        const TClock::time_point start = TClock::now();
        View.Items()->BeginUpdate();
        View.AddFile(tree);
        View.Items()->EndUpdate();
        QCoreApplication::processEvents();
        return Seconds(start);
    }
    TShellInfo Shell;
    TFileTypeFilter Filter;
    QTemporaryDir Config;
    TOwnSettings Settings;
    TFileView View;
    QMenu Menu;
    std::unique_ptr<TPlaylistTags> Tags;
};

// Adding the library's tree to a shown playlist view, bare and with the tags feature over it,
// one right after the other in each run: the add returns before any tag is read, so both take
// the same.
void BM_AddTree(benchmark::State& state) {
    const TLibrary& library = Library();
    const std::string& tree = library.Root;
    TAddView bare(false);
    TAddView tagged(true);
    std::vector<double> bareTimes, taggedTimes, ratios;
    for (auto _ : state) {
        bareTimes.push_back(bare.Add(tree));
        taggedTimes.push_back(tagged.Add(tree));
        ratios.push_back(taggedTimes.back() / bareTimes.back());
        state.SetIterationTime(taggedTimes.back());
    }
    state.counters["rows"] = tagged.View.Items()->Count();
    state.counters["bare_s"] = Median(bareTimes);
    state.counters["tags_s"] = Median(taggedTimes);
    state.counters["x_bare"] = Median(ratios);
    state.counters["worst_x_bare"] = Worst(ratios);
}
BENCHMARK(BM_AddTree)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

// A window over a tag cache of its own, as the program runs.
std::unique_ptr<TKestrova> CacheWindow(TFakeDialogs& dialogs, TFakeMediaDevice& media,
                                       const QTemporaryDir& config, const std::string& cache) {
    auto window =
        std::make_unique<TKestrova>(TKestrovaServices{TConfigFolder(config.path().toStdString()),
                                                      &dialogs,
                                                      &media,
                                                      TDesktopAbilities::OfPlatform(),
                                                      false,
                                                      {},
                                                      std::nullopt,
                                                      cache});
    // Every kind of file the library holds plays.
    window->FilterOn = false;
    window->resize(800, 600);
    window->show();
    TBenchWindow::Settle();
    return window;
}

// Loads the library's playlist into a window over a tag cache warm from a first run (warm 1) or
// none at all (warm 0: every file read), with four tag columns shown or none (columns 1/0), and
// times it until every tag is there, against the load alone in the same run; meanwhile the
// longest gap between two turns of the event loop.
void BM_LoadWithTags(benchmark::State& state) {
    const TLibrary& library = Library();
    const bool warm = state.range(0) != 0;
    const bool columns = state.range(1) != 0;
    TFakeDialogs dialogs;
    TFakeMediaDevice media;
    TApplication::Instance()->SetDialogs(&dialogs);
    const std::string cache = library.CacheFile + (warm ? ".warm" : ".cold");
    QFile::remove(QString::fromStdString(cache));
    // A first run reads every file and leaves the cache behind.
    if (warm) {
        QTemporaryDir config;
        auto window = CacheWindow(dialogs, media, config, cache);
        window->LoadIt(library.PlayList);
        while (!window->Tags().Idle())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    std::vector<double> loads, shown, ratios, gaps;
    for (auto _ : state) {
        if (!warm)
            QFile::remove(QString::fromStdString(cache));
        QTemporaryDir config;
        auto window = CacheWindow(dialogs, media, config, cache);
        if (columns) {
            for (const TTagField field :
                 {TTagField::Artist, TTagField::Title, TTagField::Album, TTagField::Length})
                window->Tags().SetColumnShown(field, true);
            TBenchWindow::Settle();
        }
        // The longest gap between two turns of the event loop while the tags come in.
        QElapsedTimer turns;
        qint64 lastTurn = 0;
        qint64 longestGap = 0;
        QTimer beat;
        beat.setInterval(0);
        QObject::connect(&beat, &QTimer::timeout, [&] {
            const qint64 now = turns.nsecsElapsed();
            longestGap = std::max(longestGap, now - lastTurn);
            lastTurn = now;
        });
        const TClock::time_point start = TClock::now();
        window->LoadIt(library.PlayList);
        loads.push_back(Seconds(start));
        turns.start();
        beat.start();
        while (!window->Tags().Idle())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        shown.push_back(Seconds(start));
        beat.stop();
        state.SetIterationTime(shown.back());
        ratios.push_back(shown.back() / loads.back());
        gaps.push_back(double(longestGap) / 1e6);
        state.counters["rows"] = window->FileList->Items()->Count();
        state.counters["tags"] = double(window->Tags().Store().Size());
    }
    state.counters["load_s"] = Median(loads);
    state.counters["all_tags_s"] = Median(shown);
    state.counters["x_load"] = Median(ratios);
    state.counters["worst_x_load"] = Worst(ratios);
    state.counters["longest_turn_ms"] = Median(gaps);
    state.counters["worst_turn_ms"] = Worst(gaps);
    TApplication::Instance()->SetDialogs(nullptr);
}
BENCHMARK(BM_LoadWithTags)
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({0, 1})
    ->ArgNames({"warm", "columns"})
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// The heap the tags take once they are all shown: the library's rows in a shown playlist view,
// settled, then the tags feature (keeping no cache) over them until every tag is there.
void BM_TagMemory(benchmark::State& state) {
    const TLibrary& library = Library();
    for (auto _ : state) {
        TShellInfo shell;
        TFileTypeFilter filter;
        TFileView view(shell, filter);
        view.resize(600, 400);
        view.show();
        view.Items()->BeginUpdate();
        for (const std::string& path : library.Paths) {
            TListItem* row = view.Items()->Add();
            row->SetCaption(path.substr(path.rfind('/') + 1));
            row->SetSubItems({path});
        }
        view.Items()->EndUpdate();
        TBenchWindow::Settle();
        QTemporaryDir config;
        TOwnSettings settings(TConfigFolder(config.path().toStdString()));
        QMenu menu;
        const TMemory rows = TMemory::Now();
        TPlaylistTags tags(view, settings, menu, std::string());
        while (!tags.Idle())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        TBenchWindow::Settle();
        const TMemory after = TMemory::Now();
        const double count = view.Items()->Count();
        state.counters["rows"] = count;
        state.counters["tags"] = double(tags.Store().Size());
        state.counters["tag_heap_B/entry"] = (after.HeapBytes - rows.HeapBytes) / count;
    }
}
BENCHMARK(BM_TagMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

KESTROVA_BENCHMARK_MAIN(QuietOffscreenHints(); Library())
