#pragma once

#include "support/FakeDialogs.h"
#include "support/FakeMediaDevice.h"

#include "app/MPlay.h"
#include "platform/app/TApplication.h"

#include <QTemporaryDir>

#include <memory>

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

    QTemporaryDir Config;
    TFakeDialogs Dialogs;
    TFakeMediaDevice Media;
    std::unique_ptr<TKestrova> Window;
};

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
