// SPDX-License-Identifier: GPL-3.0-or-later
// A burst of 2,000 Next queued faster than entries open, as a desktop remote or a held key sends
// them: the time from the first until the window has handled them all and plays the last step's
// entry, through the fake device (the window's own work) and through the real one (whose every
// open waits for the file to be ready).
#include "BenchWindow.h"
#include "media/SoundFiles.h"

#include "core/media/TMediaPlayer.h"
#include "core/rows/TListItems.h"
#include "fileviews/FileListView.h"
#include "platform/gst/GstMediaDevice.h"

#include <QAction>
#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int Entries = 20;
constexpr int Burst = 2000;

// Queues the burst and hands it out from a running event loop, as the program's loop does.
void RunBurst(TKestrova& window) {
    for (int i = 0; i < Burst; ++i)
        QMetaObject::invokeMethod(window.NextSong1, &QAction::trigger, Qt::QueuedConnection);
    QEventLoop loop;
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    loop.exec();
    while (window.MediaPlayer1->OpenOwed())
        QCoreApplication::processEvents();
}

void Fill(TKestrova& window, const std::vector<std::string>& paths) {
    TListItems& items = *window.FileList->Items();
    for (const std::string& path : paths) {
        TListItem* row = items.Add();
        row->SetCaption(path);
        row->SetSubItems({path});
    }
}

void BM_BurstOfNextFakeDevice(benchmark::State& state) {
    TBenchWindow window;
    std::vector<std::string> paths;
    for (int i = 0; i < Entries; ++i) {
        paths.push_back("/music/" + std::to_string(i) + ".wav");
        window.Media.Lengths[paths.back()] = 60000;
    }
    Fill(*window.Window, paths);
    window.Show();
    for (auto _ : state) {
        window.Media.Opened.clear();
        RunBurst(*window.Window);
        state.counters["opens"] = double(window.Media.Opened.size());
    }
}
BENCHMARK(BM_BurstOfNextFakeDevice)->Unit(benchmark::kMillisecond);

void BM_BurstOfNextRealDevice(benchmark::State& state) {
    QTemporaryDir folder;
    std::vector<std::string> paths;
    for (int i = 0; i < Entries; ++i) {
        paths.push_back((folder.path() + QStringLiteral("/%1.wav").arg(i)).toStdString());
        WriteTone(paths.back(), TSoundFormat::Wav, 3000, 44100);
    }
    GstMediaDevice device("fakesink sync=true", "fakesink sync=true");
    TFakeDialogs dialogs;
    TApplication::Instance()->SetDialogs(&dialogs);
    {
        TKestrova window(TKestrovaServices{
            TConfigFolder((folder.path() + QStringLiteral("/config")).toStdString()), &dialogs,
            &device});
        Fill(window, paths);
        window.resize(800, 600);
        window.show();
        TBenchWindow::Settle();
        for (auto _ : state)
            RunBurst(window);
    }
    TApplication::Instance()->SetDialogs(nullptr);
}
BENCHMARK(BM_BurstOfNextRealDevice)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

KESTROVA_BENCHMARK_MAIN(QuietOffscreenHints())
