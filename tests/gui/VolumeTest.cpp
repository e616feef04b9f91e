/*
 * Drives a real player window through its volume slider, button, menu actions and wheel events,
 * then checks both the control and what reached the media device. The control counts in whole
 * percent and the device in fractions, so 85 on one must appear as 0.85 on the other. The same
 * pairing is used for mute, replay gain and gapless playback, including after the window is closed
 * and rebuilt from its saved settings.
 */
#include "support/PlaylistFixture.h"

#include "platform/fs/FileIo.h"
#include "platform/widgets/TImage.h"
#include "platform/widgets/TVolumeControl.h"
#include "platform/widgets/ToolbarButton97.h"
#include "storage/OwnSettings.h"

#include <QAction>
#include <QApplication>
#include <QSlider>
#include <QToolButton>
#include <QWheelEvent>

namespace {

class Volume : public PlaylistFixture {
protected:
    // Looked up through Window on each call, so it stays right after Restart(); a slider pointer
    // taken before Restart() would dangle.
    TVolumeControl& Control() { return *Window->VolumeControl; }
    void Wheel(QWidget* over, int delta) {
        // The delta is in eighths of a degree: 120 is one notch of a common wheel, and a negative
        // value turns it down.
        QWheelEvent turn(QPointF(5, 5), over->mapToGlobal(QPointF(5, 5)), QPoint(),
                         QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // sendEvent delivers before it returns, so the event can live on the stack and the new
        // volume can be checked at once.
        QApplication::sendEvent(over, &turn);
    }
    // Closes the window as an exit does and starts another over the same config folder.
    void Restart() {
        Window->FormClose();
        Window.reset();
        CreateWindow();
    }
    TReplayGainMode GainMode() const { return Media.ReplayGain().Mode; }
};

TEST_F(Volume, TheWheelTheMenuAndTheKeysMoveTheDevicesVolume) {
    EXPECT_EQ(Control().Volume(), 100);
    EXPECT_DOUBLE_EQ(Media.Volume(), 1.0);
    QSlider* slider = Control().findChild<QSlider*>();
    Wheel(slider, -120);
    Wheel(slider, -120);
    EXPECT_EQ(Control().Volume(), 90);
    Wheel(Control().findChild<QToolButton*>(), -60); // half a notch waits for the other half
    EXPECT_EQ(Control().Volume(), 90);
    // The first half came over the button and this one over the slider, so the two must share one
    // remainder: -60 and -60 make a notch, 90 to 85.
    Wheel(slider, -60);
    EXPECT_EQ(Control().Volume(), 85);
    EXPECT_DOUBLE_EQ(Media.Volume(), 0.85);

    Window->VolumeDown1->trigger();
    EXPECT_DOUBLE_EQ(Media.Volume(), 0.80);
    Window->VolumeUp1->trigger();
    Window->VolumeUp1->trigger();
    EXPECT_DOUBLE_EQ(Media.Volume(), 0.90);
    // Five steps of 5 from 90 would give 115.
    for (int i = 0; i < 5; ++i)
        Window->VolumeUp1->trigger();
    EXPECT_EQ(Control().Volume(), 100) << "kept within the slider";

    slider->setValue(50); // as a drag of the thumb leaves it
    EXPECT_DOUBLE_EQ(Media.Volume(), 0.5) << "the device applies the cube itself";
}

TEST_F(Volume, MuteSilencesWithoutLosingTheVolume) {
    Control().findChild<QSlider*>()->setValue(40);
    Window->Mute1->trigger();
    EXPECT_TRUE(Media.Muted());
    EXPECT_TRUE(Control().Muted());
    EXPECT_DOUBLE_EQ(Media.Volume(), 0.4);
    // Muted by the menu action and unmuted by the button, so both must act on one state.
    Control().findChild<QToolButton*>()->click();
    EXPECT_FALSE(Media.Muted());
    EXPECT_FALSE(Window->Mute1->isChecked());
}

TEST_F(Volume, AutoReplayGainTakesTheAlbumInOrderAndEachTrackShuffled) {
    EXPECT_EQ(GainMode(), TReplayGainMode::Off);
    const struct {
        TReplayGainMode chosen;
        TReplayGainMode inOrder;
        TReplayGainMode shuffled;
    } cases[] = {{TReplayGainMode::Track, TReplayGainMode::Track, TReplayGainMode::Track},
                 {TReplayGainMode::Album, TReplayGainMode::Album, TReplayGainMode::Album},
                 {TReplayGainMode::Auto, TReplayGainMode::Album, TReplayGainMode::Track},
                 {TReplayGainMode::Off, TReplayGainMode::Off, TReplayGainMode::Off}};
    for (const auto& c : cases) {
        // The enum value is the index, so the actions must stand in the enum's order.
        Window->ReplayGainModes[static_cast<std::size_t>(c.chosen)]->trigger();
        EXPECT_EQ(GainMode(), c.inOrder);
        Window->ShuffleClick();
        EXPECT_EQ(GainMode(), c.shuffled);
        // Turns shuffle off again, so the next case also starts in order.
        Window->ShuffleClick();
        EXPECT_EQ(GainMode(), c.inOrder);
    }
}

TEST_F(Volume, TheVolumeTheGainModeAndGaplessAreKeptAcrossARestart) {
    // The values set here differ from those of a new window, 35 against 100 and Auto against Off,
    // so defaults cannot pass for restored settings.
    Control().findChild<QSlider*>()->setValue(35);
    Window->ReplayGainModes[static_cast<std::size_t>(TReplayGainMode::Auto)]->trigger();
    Window->Gapless1->trigger();
    Restart();
    EXPECT_EQ(Control().Volume(), 35);
    EXPECT_DOUBLE_EQ(Media.Volume(), 0.35);
    EXPECT_TRUE(
        Window->ReplayGainModes[static_cast<std::size_t>(TReplayGainMode::Auto)]->isChecked());
    // The menu keeps Auto while the device gets the mode it resolves to, Album when not shuffled.
    EXPECT_EQ(GainMode(), TReplayGainMode::Album);
    EXPECT_FALSE(Window->Gapless1->isChecked());
    EXPECT_FALSE(Media.Gapless());
    const std::optional<std::string> own = ReadFileIfExists(ConfigFile(OwnSettingsFileName));
    ASSERT_TRUE(own);
    EXPECT_NE(own->find("Volume=35"), std::string::npos) << *own;
}

TEST_F(Volume, TheControlSitsRightOfTheSettingsButtonInsideThePanel) {
    const QRect settingsButton = Window->ToolbarButton972->geometry();
    const QRect control = Control().geometry();
    EXPECT_GT(control.left(), settingsButton.right());
    // QRect::right() is left + width - 1, so a control ending flush at 440 reports 439.
    EXPECT_LE(control.right(), 440 - 1);
    EXPECT_EQ(Control().parentWidget(), Window->Panel3);
}

} // namespace
