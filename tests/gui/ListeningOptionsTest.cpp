// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/FakeMediaDevice.h"
#include "support/MenuShown.h"

#include "core/formats/OwnSettings.h"
#include "core/media/TMediaPlayer.h"
#include "features/ListeningOptions.h"
#include "platform/widgets/TVolumeControl.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSlider>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The options over a fake device, a menu, a control and own settings of their own; no window.
class ListeningOptions : public ::testing::Test {
protected:
    // Reads whatever Settings, Sequence and Control hold at the call, so a test puts stored values
    // or earlier menu items in place first. The lambda reads Shuffled anew each time it is asked,
    // so flipping the flag needs no new Make. On a second call the new options are built before
    // the assignment destroys the old ones.
    TListeningOptions& Make() {
        Options = std::make_unique<TListeningOptions>(Player, Settings, Sequence, Control,
                                                      [this] { return Shuffled; });
        return *Options;
    }
    // Sends a vertical turn straight to the widget; 120 is one notch of a common wheel and a
    // negative delta turns down. sendEvent returns after the event is handled, so a check may
    // follow at once.
    void Wheel(QWidget* over, int delta) {
        QWheelEvent turn(QPointF(5, 5), over->mapToGlobal(QPointF(5, 5)), QPoint(),
                         QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &turn);
    }
    QSlider* Slider() { return Control.findChild<QSlider*>(); }
    QToolButton* MuteButton() { return Control.findChild<QToolButton*>(); }
    // The mode the device was given, not the one chosen: with Auto chosen this reads Album or
    // Track.
    TReplayGainMode GainMode() const { return Media.ReplayGain().Mode; }

    // The order of these members matters: Settings takes its path from Dir and Player is built
    // over Media. Options comes last and so is destroyed first, while all it was built over still
    // stands.
    QTemporaryDir Dir;
    TFakeMediaDevice Media;
    TMediaPlayer Player{Media};
    TOwnSettings Settings{TConfigFolder(Dir.path().toStdString())};
    QMenu Sequence;
    TVolumeControl Control;
    bool Shuffled = false;
    std::unique_ptr<TListeningOptions> Options;
};

TEST_F(ListeningOptions, TheItemsComeAtTheEndOfTheMenuWithTheirKeys) {
    Sequence.addAction(QStringLiteral("Preview"));
    Make();
    // The item that was there stays first, and a separator sets the added ones apart from it.
    EXPECT_EQ(MenuShown(Sequence),
              (std::vector<std::string>{"Preview", "-", "Volume Up Ctrl++ Ctrl+=",
                                        "Volume Down Ctrl+-", "[ ] Mute Ctrl+M", "ReplayGain",
                                        "  (o) Off", "  ( ) Track", "  ( ) Album", "  ( ) Auto"}));
    // The mode's number serves as the index into the submenu, so the enumerators must keep the
    // order of the items; back() relies on ReplayGain being the last item of the menu.
    for (const TReplayGainMode mode : {TReplayGainMode::Off, TReplayGainMode::Track,
                                       TReplayGainMode::Album, TReplayGainMode::Auto})
        EXPECT_EQ(Options->GainModeItem(mode).text(),
                  Sequence.actions().back()->menu()->actions()[static_cast<int>(mode)]->text());
}

TEST_F(ListeningOptions, TheWheelTheItemsAndTheSliderMoveTheDevicesVolume) {
    Make();
    EXPECT_EQ(Control.Volume(), 100);
    EXPECT_DOUBLE_EQ(Media.Volume(), 1.0);
    // Each notch is worth 5, so two of them take 100 to 90.
    Wheel(Slider(), -120);
    Wheel(Slider(), -120);
    EXPECT_EQ(Control.Volume(), 90);
    Wheel(MuteButton(), -60); // half a notch waits for the other half
    EXPECT_EQ(Control.Volume(), 90);
    // The half notch turned over the button counts together with this one over the slider: -60 and
    // -60 make one notch, 90 to 85.
    Wheel(Slider(), -60);
    EXPECT_EQ(Control.Volume(), 85);
    EXPECT_DOUBLE_EQ(Media.Volume(), 0.85);
    EXPECT_EQ(Settings.Value(OwnKeys::Volume), 85);

    Options->VolumeDownItem().trigger();
    EXPECT_DOUBLE_EQ(Media.Volume(), 0.80);
    Options->VolumeUpItem().trigger();
    Options->VolumeUpItem().trigger();
    EXPECT_DOUBLE_EQ(Media.Volume(), 0.90);
    EXPECT_EQ(Settings.Value(OwnKeys::Volume), 90);
    // Five steps from 90 would give 115.
    for (int i = 0; i < 5; ++i)
        Options->VolumeUpItem().trigger();
    EXPECT_EQ(Control.Volume(), 100) << "kept within the slider";
    // Twenty-five steps cover 125, more than the whole range, so the last ones push against 0.
    for (int i = 0; i < 25; ++i)
        Options->VolumeDownItem().trigger();
    EXPECT_EQ(Control.Volume(), 0);
    EXPECT_DOUBLE_EQ(Media.Volume(), 0.0);
    EXPECT_EQ(Settings.Value(OwnKeys::Volume), 0);

    Slider()->setValue(50); // as a drag of the thumb leaves it
    EXPECT_DOUBLE_EQ(Media.Volume(), 0.5) << "the device applies the cube itself";
    EXPECT_EQ(Settings.Value(OwnKeys::Volume), 50);
}

TEST_F(ListeningOptions, MuteSilencesWithoutLosingTheVolume) {
    Make();
    Slider()->setValue(40);
    Options->MuteItem().trigger();
    EXPECT_TRUE(Media.Muted());
    EXPECT_TRUE(Control.Muted());
    EXPECT_DOUBLE_EQ(Media.Volume(), 0.4);
    // The button and the item switch one shared state, so this click undoes the mute the item set.
    MuteButton()->click();
    EXPECT_FALSE(Media.Muted());
    EXPECT_FALSE(Options->MuteItem().isChecked());
    MuteButton()->click();
    EXPECT_TRUE(Media.Muted());
    EXPECT_TRUE(Options->MuteItem().isChecked()) << "the item follows the button";
    Options->VolumeUpItem().trigger();
    EXPECT_TRUE(Media.Muted()) << "a change of volume is no unmute";
}

TEST_F(ListeningOptions, AutoReplayGainTakesTheAlbumInOrderAndEachTrackShuffled) {
    Make();
    EXPECT_EQ(GainMode(), TReplayGainMode::Off);
    // Only Auto has different modes in order and shuffled; the other rows show that a fixed choice
    // ignores the order.
    const struct {
        TReplayGainMode chosen;
        const char* stored;
        TReplayGainMode inOrder;
        TReplayGainMode shuffled;
    } cases[] = {{TReplayGainMode::Track, "Track", TReplayGainMode::Track, TReplayGainMode::Track},
                 {TReplayGainMode::Album, "Album", TReplayGainMode::Album, TReplayGainMode::Album},
                 {TReplayGainMode::Auto, "Auto", TReplayGainMode::Album, TReplayGainMode::Track},
                 {TReplayGainMode::Off, "Off", TReplayGainMode::Off, TReplayGainMode::Off}};
    for (const auto& c : cases) {
        Options->GainModeItem(c.chosen).trigger();
        EXPECT_EQ(GainMode(), c.inOrder) << c.stored;
        EXPECT_EQ(Settings.Value(OwnKeys::ReplayGainMode).toStdString(), c.stored);
        Shuffled = true;
        EXPECT_EQ(GainMode(), c.inOrder) << "the order is read when the owner says it changed";
        Options->ApplyReplayGain();
        EXPECT_EQ(GainMode(), c.shuffled) << c.stored;
        // Put back for the next case too, whose first check expects the mode for playing in order.
        Shuffled = false;
        Options->ApplyReplayGain();
        EXPECT_EQ(GainMode(), c.inOrder) << c.stored;
    }
}

TEST_F(ListeningOptions, StartFromTheOwnSettings) {
    // The stored mode is matched whatever its case, and an unknown word such as "Loud" counts as
    // Off. For Auto the checked item and the applied mode differ, since Shuffled is false and Auto
    // then means Album.
    const struct {
        int volume;
        const char* mode;
        int preAmp;
        int fallback;
        TReplayGainMode checked;
        TReplayGainMode applied;
    } cases[] = {
        {100, "Off", 0, 0, TReplayGainMode::Off, TReplayGainMode::Off},
        {35, "album", -6, 3, TReplayGainMode::Album, TReplayGainMode::Album},
        {0, "AUTO", 20, -20, TReplayGainMode::Auto, TReplayGainMode::Album},
        {70, "Loud", 0, 0, TReplayGainMode::Off, TReplayGainMode::Off},
    };
    for (const auto& c : cases) {
        // The values go in before Make, because the options take them up as they are built.
        Settings.SetValue(OwnKeys::Volume, c.volume);
        Settings.SetValue(OwnKeys::ReplayGainMode, QString::fromLatin1(c.mode));
        Settings.SetValue(OwnKeys::ReplayGainPreAmpDb, c.preAmp);
        Settings.SetValue(OwnKeys::ReplayGainFallbackDb, c.fallback);
        // The menu outlives each case, so the items of the one before are cleared out first.
        Sequence.clear();
        Make();
        EXPECT_EQ(Control.Volume(), c.volume) << c.mode;
        EXPECT_DOUBLE_EQ(Media.Volume(), c.volume / 100.0) << c.mode;
        EXPECT_TRUE(Options->GainModeItem(c.checked).isChecked()) << c.mode;
        EXPECT_EQ(GainMode(), c.applied) << c.mode;
        EXPECT_DOUBLE_EQ(Media.ReplayGain().PreAmpDb, c.preAmp) << c.mode;
        EXPECT_DOUBLE_EQ(Media.ReplayGain().FallbackDb, c.fallback) << c.mode;
    }
}

} // namespace
