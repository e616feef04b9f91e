// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/SoundFiles.h"
#include "support/FakeDialogs.h"

#include "app/MPlay.h"
#include "core/media/TMediaPlayer.h"
#include "core/rows/TListItems.h"
#include "fileviews/FileListView.h"
#include "platform/app/TApplication.h"
#include "platform/gst/GstMediaDevice.h"
#include "platform/widgets/TLCDLabel.h"
#include "platform/widgets/TTrackBar.h"
#include "platform/widgets/TTrayIcon.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

// The main window playing real files through the real device, into fake sinks.
class PlaylistPlayback : public ::testing::Test {
protected:
    // The window keeps working with the dialogs and the device of this fixture, so both have to
    // outlive it. Its settings folder lies inside the temporary directory, apart from any real
    // configuration.
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        TApplication::Instance()->SetDialogs(&Dialogs);
        const TConfigFolder config((Dir.path() + QStringLiteral("/config")).toStdString());
        Window = std::make_unique<TKestrova>(TKestrovaServices{config, &Dialogs, &Device});
    }
    // The window goes first, while the dialogs it was given are still installed; only then is the
    // application's pointer cleared, before the dialogs themselves go with the fixture.
    void TearDown() override {
        Window.reset();
        TApplication::Instance()->SetDialogs(nullptr);
    }

    // The caption does double duty as the file's base name and as the text the tests look for in
    // the window title. The path goes in the row's first subitem.
    void AddTone(const char* caption, int ms) {
        const std::string path = (Dir.path() + '/' + caption + ".wav").toStdString();
        WriteTone(path, TSoundFormat::Wav, ms);
        TListItem* row = Window->FileList->Items()->Add();
        row->SetCaption(caption);
        row->SetSubItems({path});
    }
    // The tray icon's tip serves as the sign that the whole list has ended. qWaitFor keeps events
    // running meanwhile, which playback needs to move on, and gives false when the time is up.
    bool WaitUntilStopped(int timeoutMs) {
        return QTest::qWaitFor([this] { return Window->TrayIcon->ToolTip() == "Stopped"; },
                               timeoutMs);
    }

    QTemporaryDir Dir;
    TFakeDialogs Dialogs;
    // Fake sinks need no sound card or screen, and sync=true makes them take as long as real
    // playback would.
    GstMediaDevice Device{"fakesink sync=true", "fakesink sync=true"};
    // Declared last, so that even without TearDown it would be destroyed before the device and
    // dialogs above.
    std::unique_ptr<TKestrova> Window;
};

TEST_F(PlaylistPlayback, EntriesPlayOneAfterAnotherToTheEndOfTheList) {
    AddTone("A", 300);
    AddTone("B", 250);
    AddTone("C", 300);
    // The test counts on the list ending after its last entry once this has been clicked.
    Window->TBLoopClick();
    std::vector<QString> captions;
    // Connected before playback starts, so that the first title is caught as well.
    QObject::connect(Window.get(), &QWidget::windowTitleChanged,
                     [&captions](const QString& title) { captions.push_back(title); });

    Window->NextSClick();
    ASSERT_TRUE(WaitUntilStopped(5000));
    // Comparing the whole list also rules out an entry skipped, played twice or out of order.
    EXPECT_EQ(captions, (std::vector<QString>{"Kestrova v1.1 [A]", "Kestrova v1.1 [B]",
                                              "Kestrova v1.1 [C]"}));
    EXPECT_EQ(Window->MediaPlayer1->Mode(), mpStopped);
    EXPECT_EQ(Window->FileList->Items()->Focused(), nullptr);
    // What is shown is that nothing more starts: nothing marks that but a while going by.
    EXPECT_FALSE(QTest::qWaitFor([&captions] { return captions.size() > 3; }, 300))
        << "nothing more plays";
}

TEST_F(PlaylistPlayback, TheDisplayFollowsTheEntryTickByTick) {
    AddTone("A", 1300);
    Window->TBLoopClick();
    std::vector<int> positions;
    std::vector<QString> shown;
    // Qt calls slots in the order they were connected, so a handler the window connected while it
    // was being built has already updated the display when this one reads it.
    QObject::connect(Window->Timer, &QTimer::timeout, [&] {
        // Ticks before the start or after the end would mix resting values into the run.
        if (Window->MediaPlayer1->Mode() != mpPlaying)
            return;
        positions.push_back(Window->TrackBar->Position());
        shown.push_back(Window->LCDLabel1->Caption());
    });
    Window->FileList->Items()->SetFocused(Window->FileList->Items()->Item(0));
    Window->FileList->Items()->Item(0)->SetSelected(true);
    Window->PlayClick();
    ASSERT_TRUE(WaitUntilStopped(5000));

    // A busy machine may deliver two ticks close together, so each tick is only asked not to
    // go back, and the whole run to show the entry advancing.
    ASSERT_GE(positions.size(), 4u);
    for (std::size_t i = 1; i < positions.size(); ++i)
        EXPECT_GE(positions[i], positions[i - 1]) << "tick " << i;
    EXPECT_GE(std::set<QString>(shown.begin(), shown.end()).size(), 4u);
    // The bar counts in milliseconds; 900 of 1300 allows the last tick seen to fall up to 400 ms
    // before the end.
    EXPECT_GE(positions.back(), 900);
    EXPECT_EQ(Window->MediaPlayer1->Position(), Window->MediaPlayer1->Length());
}

// A move of the thumb to the bar's right end ends the entry there, and the next one starts.
TEST_F(PlaylistPlayback, AMoveOfTheThumbToTheEndStartsTheNextEntry) {
    // Ten seconds each, so that A cannot reach its end by itself within the waits below: only the
    // move of the thumb can bring B on.
    AddTone("A", 10000);
    AddTone("B", 10000);
    std::vector<QString> captions;
    QObject::connect(Window.get(), &QWidget::windowTitleChanged,
                     [&captions](const QString& title) { captions.push_back(title); });
    Window->NextSClick();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Window->MediaPlayer1->Position() > 300; }, 3000));
    Window->TrackBar->SetPosition(Window->TrackBar->Max());
    // The test calls the change handler itself, after the new position is in place for it to read.
    Window->TrackBarChange();
    EXPECT_TRUE(QTest::qWaitFor([&captions] { return captions.size() >= 2; }, 3000));
    EXPECT_EQ(captions, (std::vector<QString>{"Kestrova v1.1 [A]", "Kestrova v1.1 [B]"}));
    EXPECT_EQ(Window->MediaPlayer1->Mode(), mpPlaying);
    EXPECT_LT(Window->MediaPlayer1->Position(), 2000) << "B plays from its start";
}

} // namespace
