// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/MPlay.h"
#include "support/FakeDialogs.h"
#include "support/FakeMediaDevice.h"
#include "support/TempTree.h"

#include "platform/app/TApplication.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

// A main window over a config folder of its own and dialogs that the test answers.
class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ConfigDir.isValid());
        TApplication::Instance()->SetDialogs(&Dialogs);
    }

    void TearDown() override {
        Window.reset();
        TApplication::Instance()->SetDialogs(nullptr);
    }

    TKestrova& CreateWindow() {
        if (Tray)
            Desktop.TrayAvailable = [tray = *Tray] { return tray; };
        std::optional<TConfigFolder> state;
        if (StatePath)
            state = TConfigFolder(*StatePath);
        Window = std::make_unique<TKestrova>(
            TKestrovaServices{TConfigFolder(ConfigPath()), &Dialogs, &Media, Desktop, FilesGiven,
                              PlayableExtensions, state});
        Window->CreateDialogs();
        return *Window;
    }

    std::string ConfigFile(const char* name) const { return ConfigPath() + name; }
    std::string ConfigPath() const {
        return (ConfigDir.path() + QStringLiteral("/kestrova")).toStdString();
    }
    // A file at relative below Disk that the fake device plays for 3 s; returns its path.
    std::string Playable(const std::string& relative, const std::string& bytes = "x") {
        const std::string path = Disk.File(relative, bytes);
        Media.Lengths[path] = 3000;
        return path;
    }

    QTemporaryDir ConfigDir;
    // The files the test makes for the window to open, apart from its config folder.
    TTempTree Disk;
    // Whether the window is told a notification area exists; unset, it asks the desktop (the
    // offscreen platform has none).
    std::optional<bool> Tray;
    TFakeDialogs Dialogs;
    TFakeMediaDevice Media;
    std::unique_ptr<TKestrova> Window;
    // The state folder the window is given; unset, it keeps its state in the config folder.
    std::optional<std::string> StatePath;
    // The desktop the window believes it runs on; set before CreateWindow.
    TDesktopAbilities Desktop = TDesktopAbilities::OfPlatform();
    // Whether the start names files on its command line.
    bool FilesGiven = false;
    // What the filter's dialog is told this system plays; set before CreateWindow.
    std::function<std::vector<std::string>()> PlayableExtensions;
    // A desktop whose tray is there while TrayThere says so.
    bool TrayThere = true;
    void WithTray() {
        Desktop.TrayAvailable = [this] { return TrayThere; };
    }
};
