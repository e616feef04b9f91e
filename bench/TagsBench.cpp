// SPDX-License-Identifier: GPL-3.0-or-later
// Tags of a library of 100,000 files of mixed kinds (MP3, FLAC, Ogg Vorbis, WAV with real tags,
// in Artist/Album folders of 10 files, written once by the bench itself):
// - the add of the tree to a playlist view, bare and with the tags feature over it;
// - reading every file's tags on the scanner's workers, against a single-threaded floor of open,
//   read of the first 64 KiB and close of each file, measured in the same run;
// - a load of the same entries into the window with a warm tag cache: until every tag is shown,
//   against the load alone, with the longest gap between two event-loop turns while the tags
//   arrive, and the heap the tags take per entry.
// KESTROVA_TAG_BENCH_FILES sets another number of files.
#include "BenchWindow.h"

#include "support/TaggedFiles.h"

#include "core/formats/MplFormat.h"
#include "core/formats/OwnSettings.h"
#include "core/fs/FileIo.h"
#include "core/fs/ShellInfo.h"
#include "features/PlaylistTags.h"
#include "fileviews/FileListView.h"
#include "platform/tags/TagScanner.h"

#include <QElapsedTimer>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
        const std::string root = Dir.path().toStdString();
        const TTaggedFormat formats[] = {TTaggedFormat::Mp3, TTaggedFormat::Flac,
                                         TTaggedFormat::Ogg, TTaggedFormat::Wav};
        std::string templates[4];
        for (int f = 0; f < 3; ++f) {
            const std::string path = root + "/template." + TaggedExtension(formats[f]);
            WriteEncoded(path, formats[f], 1000);
            templates[f] = *ReadFileIfExists(path);
        }
        const int count = FileCount();
        for (int i = 0; i < count; ++i) {
            const int album = i / 10;
            const TTaggedFormat format = formats[album % 4];
            const std::string folder =
                root + "/Artist " + std::to_string(album / 5) + "/Album " + std::to_string(album);
            if (i % 10 == 0)
                QDir().mkpath(QString::fromStdString(folder));
            Paths.push_back(folder + "/" + std::to_string(i % 10 + 1) + " Title of track " +
                            std::to_string(i) + "." + TaggedExtension(format));
        }
        // Tagging is the slow part of making the library: it runs on every core.
        std::atomic<std::size_t> next = 0;
        std::vector<std::thread> writers;
        for (unsigned w = 0; w < std::max(2u, std::thread::hardware_concurrency()); ++w)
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
    }
    QTemporaryDir Dir;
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

double FloorSeconds = 0;

void BM_Floor_OpenRead64KiBClose(benchmark::State& state) {
    const TLibrary& library = Library();
    OpenReadClose(library.Paths);
    for (auto _ : state) {
        const TClock::time_point start = TClock::now();
        benchmark::DoNotOptimize(OpenReadClose(library.Paths));
        FloorSeconds = Seconds(start);
        state.SetIterationTime(FloorSeconds);
    }
    state.counters["files/s"] = double(library.Paths.size()) / FloorSeconds;
}
BENCHMARK(BM_Floor_OpenRead64KiBClose)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void BM_ReadEveryTagOnTheWorkers(benchmark::State& state) {
    const TLibrary& library = Library();
    const int workers = TTagScanner::DefaultWorkers();
    std::size_t read = 0;
    for (auto _ : state) {
        TTagScanner scanner(ReadTags, nullptr, workers);
        std::vector<TTagJob> jobs;
        for (std::size_t i = 0; i < library.Paths.size(); ++i)
            jobs.push_back({i, library.Paths[i]});
        const TClock::time_point start = TClock::now();
        scanner.Scan(std::move(jobs));
        read = 0;
        std::size_t done = 0;
        while (done < library.Paths.size()) {
            for (const TTagResult& result : scanner.Take(4096)) {
                ++done;
                read += result.Tags && !result.Tags->Title.empty();
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        const double seconds = Seconds(start);
        state.SetIterationTime(seconds);
        state.counters["files/s"] = double(library.Paths.size()) / seconds;
        state.counters["x_floor"] = seconds / FloorSeconds;
    }
    state.counters["workers"] = workers;
    state.counters["tagged"] = double(read);
}
BENCHMARK(BM_ReadEveryTagOnTheWorkers)
    ->UseManualTime()
    ->Iterations(3)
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

// Adding the library's tree to a shown playlist view, bare and with the tags feature over it:
// the add returns before any tag is read, so both take the same.
void BM_AddTree(benchmark::State& state) {
    const TLibrary& library = Library();
    const bool withTags = state.range(0) != 0;
    TShellInfo shell;
    TFileTypeFilter filter;
    TFileView view(shell, filter);
    view.resize(600, 400);
    view.show();
    QTemporaryDir config;
    TOwnSettings settings(TConfigFolder(config.path().toStdString()));
    QMenu menu;
    std::unique_ptr<TPlaylistTags> tags;
    if (withTags)
        tags = std::make_unique<TPlaylistTags>(view, settings, menu, std::string());
    std::vector<double> times;
    for (auto _ : state) {
        view.Items()->Clear();
        TBenchWindow::Settle();
        const TClock::time_point start = TClock::now();
        view.Items()->BeginUpdate();
        view.AddFile(library.Dir.path().toStdString());
        view.Items()->EndUpdate();
        QCoreApplication::processEvents();
        times.push_back(Seconds(start));
        state.SetIterationTime(times.back());
        state.PauseTiming();
        if (tags)
            while (!tags->Idle())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        state.ResumeTiming();
    }
    state.counters["rows"] = view.Items()->Count();
    state.counters["median_s"] = Median(times);
}
BENCHMARK(BM_AddTree)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("tags")
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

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

void BM_LoadWithWarmCache(benchmark::State& state) {
    const TLibrary& library = Library();
    TFakeDialogs dialogs;
    TFakeMediaDevice media;
    TApplication::Instance()->SetDialogs(&dialogs);
    // A first run reads every file and leaves the cache behind.
    {
        QTemporaryDir config;
        auto window = CacheWindow(dialogs, media, config, library.CacheFile);
        window->LoadIt(library.PlayList);
        while (!window->Tags().Idle())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    for (auto _ : state) {
        QTemporaryDir config;
        auto window = CacheWindow(dialogs, media, config, library.CacheFile);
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
        const double loaded = Seconds(start);
        turns.start();
        beat.start();
        while (!window->Tags().Idle())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        const double shown = Seconds(start);
        beat.stop();
        state.SetIterationTime(shown);
        const double rows = window->FileList->Items()->Count();
        state.counters["rows"] = rows;
        state.counters["load_s"] = loaded;
        state.counters["all_tags_s"] = shown;
        state.counters["x_load"] = shown / loaded;
        state.counters["longest_turn_ms"] = double(longestGap) / 1e6;
        state.counters["tags"] = double(window->Tags().Store().Size());
    }
    TApplication::Instance()->SetDialogs(nullptr);
}
BENCHMARK(BM_LoadWithWarmCache)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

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
