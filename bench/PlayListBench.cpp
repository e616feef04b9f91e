// Loading and saving a playlist of 100,000 entries that name existing files. Loading is set
// against the least any loader must do: read the file and look at each path once.
#include "BenchWindow.h"

#include "fileviews/FileListView.h"
#include "platform/fs/FileIo.h"
#include "storage/PlayListFormat.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int Entries = 100000;

struct TPlayList {
    TPlayList() {
        std::vector<std::pair<std::string, std::string>> entries;
        for (int f = 0; f < Entries / 1000; ++f) {
            const std::string folder = Dir.path().toStdString() + "/cd" + std::to_string(f);
            mkdir(folder.c_str(), 0755);
            for (int i = 0; i < 1000; ++i) {
                const std::string file = folder + "/track " + std::to_string(i) + ".mp3";
                close(open(file.c_str(), O_CREAT | O_WRONLY, 0644));
                entries.emplace_back("Track " + std::to_string(i), file);
            }
        }
        Path = Dir.path().toStdString() + "/big.mpl";
        ReplaceFile(Path, PlayListFileText(entries));
    }
    QTemporaryDir Dir;
    std::string Path;
};

const TPlayList& PlayList() {
    static const TPlayList list;
    return list;
}

void BM_ReadAndStatEachPath(benchmark::State& state) {
    const std::string path = PlayList().Path;
    for (auto _ : state) {
        TLineReader reader = TLineReader::FromFile(path);
        int found = 0;
        ReadPlayList(reader, [&found](const std::string&, const std::string& file) {
            struct stat info {};
            found += lstat(file.c_str(), &info) == 0;
        });
        benchmark::DoNotOptimize(found);
    }
    state.counters["entries/s"] =
        benchmark::Counter(Entries, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ReadAndStatEachPath)->Unit(benchmark::kMillisecond);

void BM_LoadPlayList(benchmark::State& state) {
    const std::string path = PlayList().Path;
    TBenchWindow window;
    for (auto _ : state) {
        window->LoadIt(path);
        benchmark::DoNotOptimize(window->FileList->Items()->Count());
    }
    state.counters["entries/s"] =
        benchmark::Counter(Entries, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LoadPlayList)->Unit(benchmark::kMillisecond);

void BM_SavePlayList(benchmark::State& state) {
    TBenchWindow window;
    window->LoadIt(PlayList().Path);
    const std::string target = PlayList().Dir.path().toStdString() + "/saved.mpl";
    for (auto _ : state) {
        window.Dialogs.FileNames.push_back(target);
        window->SavePlayList();
    }
}
BENCHMARK(BM_SavePlayList)->Unit(benchmark::kMillisecond);

} // namespace

KESTROVA_BENCHMARK_MAIN(PlayList())
