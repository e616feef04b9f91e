// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ResidentMemory.h"
#include "support/FakeDialogs.h"
#include "support/FakeMediaDevice.h"

#include "app/MPlay.h"
#include "platform/app/TApplication.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

// A main window over fake dialogs and a fake device, so a benchmark measures only the window's
// own work. Needs a running TApplication.
struct TBenchWindow {
    TBenchWindow() {
        TApplication::Instance()->SetDialogs(&Dialogs);
        Window = std::make_unique<TKestrova>(TKestrovaServices{
            TConfigFolder((Config.path() + QStringLiteral("/config")).toStdString()), &Dialogs,
            &Media});
    }
    ~TBenchWindow() {
        Window.reset();
        TApplication::Instance()->SetDialogs(nullptr);
    }
    TKestrova* operator->() const { return Window.get(); }
    // On screen (the offscreen platform), laid out, so the views take every notice as they would.
    void Show() {
        Window->resize(800, 600);
        Window->show();
        Settle();
    }
    // Every event that is due handled, the views' delayed layouts and measures too.
    static void Settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1000);
    }

    QTemporaryDir Config;
    TFakeDialogs Dialogs;
    TFakeMediaDevice Media;
    std::unique_ptr<TKestrova> Window;
};

// The median of a few runs: on a shared machine one slow run would move a mean. Empty: zero.
template <typename T> T Median(std::vector<T> runs) {
    if (runs.empty())
        return T{};
    const auto middle = runs.begin() + static_cast<std::ptrdiff_t>(runs.size() / 2);
    std::nth_element(runs.begin(), middle, runs.end());
    return *middle;
}

// The offscreen platform says at each show that it cannot pass size hints on; quiet that.
inline void QuietOffscreenHints() {
    static const QtMessageHandler standard = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (!text.contains(QStringLiteral("propagateSizeHints")))
                standard(type, context, text);
        });
}

// The main of a benchmark program that drives widgets: offscreen, with the application object.
#define KESTROVA_BENCHMARK_MAIN(prepare)                                                           \
    int main(int argc, char** argv) {                                                              \
        qputenv("QT_QPA_PLATFORM", "offscreen");                                                   \
        TApplication application(argc, argv);                                                      \
        benchmark::Initialize(&argc, argv);                                                        \
        prepare;                                                                                   \
        benchmark::RunSpecifiedBenchmarks();                                                       \
        benchmark::Shutdown();                                                                     \
        return 0;                                                                                  \
    }
