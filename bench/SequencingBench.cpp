// A shuffled Next near the end of a cycle: one entry left to play among many, so the draw
// rejects almost every row it picks. It has to stay far below a frame's time.
#include "support/FakeDialogs.h"
#include "support/FakeMediaDevice.h"

#include "app/MPlay.h"
#include "fileviews/FileListView.h"
#include "platform/app/TApplication.h"
#include "platform/widgets/TListItems.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

void BM_ShuffledNextWithOneEntryLeft(benchmark::State& state) {
    QTemporaryDir dir;
    TFakeDialogs dialogs;
    TFakeMediaDevice media;
    TApplication::Instance()->SetDialogs(&dialogs);
    auto window = std::make_unique<TKestrova>(
        TKestrovaServices{TConfigFolder((dir.path() + "/config").toStdString()), &dialogs, &media});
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
    window.reset();
    TApplication::Instance()->SetDialogs(nullptr);
}
BENCHMARK(BM_ShuffledNextWithOneEntryLeft)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
