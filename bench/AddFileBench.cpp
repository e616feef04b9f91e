// Adding a whole folder tree to the playlist against a plain walk of the same tree: 100,000
// files in 1,000 folders, half of them with an accepted extension, filtering on.
#include "BenchWindow.h"

#include "fileviews/FileListView.h"
#include "platform/desktop/ShellInfo.h"
#include "storage/FileTypeFilter.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int Folders = 1000;
constexpr int FilesPerFolder = 100;

struct TTree {
    TTree() {
        const std::string root = Root();
        for (int f = 0; f < Folders; ++f) {
            const std::string folder = root + "/album" + std::to_string(f);
            mkdir(folder.c_str(), 0755);
            for (int i = 0; i < FilesPerFolder; ++i) {
                const char* extension = i % 2 ? ".mp3" : ".txt";
                const std::string file = folder + "/track " + std::to_string(i) + extension;
                close(open(file.c_str(), O_CREAT | O_WRONLY, 0644));
            }
        }
    }
    std::string Root() const { return Dir.path().toStdString(); }
    QTemporaryDir Dir;
};

const TTree& Tree() {
    static const TTree tree;
    return tree;
}

// What any program must do to see every file: list each folder and look at each entry.
std::size_t PlainWalk(const std::string& folder) {
    std::size_t files = 0;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return 0;
    while (const dirent* entry = readdir(dir)) {
        if (!std::strcmp(entry->d_name, ".") || !std::strcmp(entry->d_name, ".."))
            continue;
        const std::string path = folder + "/" + entry->d_name;
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0)
            continue;
        if (S_ISDIR(info.st_mode))
            files += PlainWalk(path);
        else
            ++files;
    }
    closedir(dir);
    return files;
}

// The resident set now, in KiB.
long ResidentKiB() {
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// What 100,000 rows cost in memory: the resident set before and after one add of the whole tree
// with filtering off. Run first, while freed memory cannot hide the growth.
void BM_RowMemory(benchmark::State& state) {
    const std::string root = Tree().Root();
    TShellInfo shell;
    for (auto _ : state) {
        TFileView view(shell);
        const long before = ResidentKiB();
        view.AddFile(root);
        state.counters["rows"] = view.Items()->Count();
        state.counters["MiB"] = double(ResidentKiB() - before) / 1024;
    }
}
BENCHMARK(BM_RowMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PlainWalk(benchmark::State& state) {
    const std::string root = Tree().Root();
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainWalk(root));
    state.counters["files/s"] = benchmark::Counter(double(Folders) * FilesPerFolder,
                                                   benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PlainWalk)->Unit(benchmark::kMillisecond);

void BM_AddFolderTree(benchmark::State& state) {
    const std::string root = Tree().Root();
    const std::vector<std::string>& list = BuiltInFilterList();
    const bool filterOn = state.range(0) != 0;
    TShellInfo shell;
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto view = std::make_unique<TFileView>(shell);
        view->SetAcceptRule([&list, filterOn](const std::string& path) {
            return FilterAccepts(path, filterOn, list);
        });
        state.ResumeTiming();
        view->AddFile(root);
        rows = view->Items()->Count();
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["files/s"] = benchmark::Counter(double(Folders) * FilesPerFolder,
                                                   benchmark::Counter::kIsIterationInvariantRate);
}
// Argument: filtering on (half the files become rows) or off (every file does).
BENCHMARK(BM_AddFolderTree)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

KESTROVA_BENCHMARK_MAIN(Tree())
