// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a huge folder in the folder tree: 100,000 files with 100 sub-folders among them, and
// 100,000 sub-folders. The read runs off the window's thread; what the window itself spends is
// the longest single turn of its event loop while the node opens (longest_turn_ms), against the
// whole open (the benchmark's time) and the bare read of one level (BM_SubFolders).
#include "BenchWindow.h"

#include "core/fs/FindFile.h"
#include "platform/widgets/Tdirtree.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

struct TFolders {
    TFolders() {
        const std::string root = Dir.path().toStdString();
        Files = root + "/files";
        Folders = root + "/folders";
        mkdir(Files.c_str(), 0755);
        mkdir(Folders.c_str(), 0755);
        for (int i = 0; i < 100000; ++i) {
            const std::string name = "/entry" + std::to_string(i);
            if (i % 1000 == 0) {
                mkdir((Files + name).c_str(), 0755);
            } else {
                const int file = open((Files + name + ".mp3").c_str(), O_CREAT | O_WRONLY, 0644);
                close(file);
            }
            mkdir((Folders + name).c_str(), 0755);
        }
    }
    const std::string& Of(int which) const { return which == 0 ? Files : Folders; }
    QTemporaryDir Dir;
    std::string Files;
    std::string Folders;
};

TFolders& Tree() {
    static TFolders folders;
    return folders;
}

void BM_SubFolders(benchmark::State& state) {
    const std::string& folder = Tree().Of(static_cast<int>(state.range(0)));
    std::size_t found = 0;
    for (auto _ : state) {
        found = ListSubFolders(folder)->size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["sub_folders"] = static_cast<double>(found);
}
BENCHMARK(BM_SubFolders)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_OpenNode(benchmark::State& state) {
    const std::string& folder = Tree().Of(static_cast<int>(state.range(0)));
    double longestTurn = 0;
    int children = 0;
    std::unique_ptr<Tdirtree> tree;
    for (auto _ : state) {
        state.PauseTiming();
        tree = std::make_unique<Tdirtree>();
        tree->SetDirectory(folder);
        while (tree->ReadsPending() > 0)
            QCoreApplication::processEvents();
        TTreeNode* node = tree->Selected();
        state.ResumeTiming();
        node->setExpanded(true);
        QElapsedTimer turn;
        while (tree->ReadsPending() > 0) {
            turn.start();
            QCoreApplication::processEvents();
            longestTurn = std::max(longestTurn, static_cast<double>(turn.nsecsElapsed()) / 1e6);
        }
        children = node->childCount();
    }
    state.counters["longest_turn_ms"] = longestTurn;
    state.counters["children"] = children;
}
BENCHMARK(BM_OpenNode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

KESTROVA_BENCHMARK_MAIN(Tree())
