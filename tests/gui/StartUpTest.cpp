// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/WindowFixture.h"

#include "fileviews/FileListView.h"
#include "platform/widgets/TAMAdvLed.h"
#include "platform/widgets/TLCDLabel.h"
#include "platform/widgets/TTrayIcon.h"
#include "platform/widgets/Toolbar97.h"
#include "platform/widgets/ToolbarButton97.h"

#include "platform/widgets/TImage.h"

#include "platform/widgets/TTrackBar.h"
#include <QAction>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

using StartUp = WindowFixture;

// Checks the state before any command is used. The playlist is empty, so the transport buttons
// must be disabled, and every lamp has to agree with the flag it shows.
TEST_F(StartUp, FirstStartShowsTheWindowCentredWithTheDefaults) {
    TKestrova& window = CreateWindow();

    EXPECT_TRUE(window.isVisible());
    const QRect screen = window.screen()->availableGeometry();
    // The tolerance takes up integer rounding. On a screen 800 wide starting at 0, a window 440
    // wide sits at 180 and its middle is 400, while QRect::center() gives 399.
    EXPECT_NEAR(window.x() + window.width() / 2, screen.center().x(), 2);
    EXPECT_NEAR(window.y() + window.height() / 2, screen.center().y(), 2);
    EXPECT_EQ(window.size(), QSize(440, 415));
    EXPECT_EQ(window.windowTitle(), "Kestrova v1.1");

    EXPECT_EQ(window.FileList->Items()->Count(), 0);
    for (TToolbarButton97* transport : {window.Play, window.Pause, window.PrevS, window.NextS})
        EXPECT_FALSE(transport->isEnabled()) << transport->Caption().toStdString();

    // Loop starts on with both its lamps lit; shuffle and preview start off, so the other four
    // lamps are dark.
    EXPECT_TRUE(window.LoopOn);
    EXPECT_TRUE(window.LedL->Lit());
    EXPECT_TRUE(window.AMAdvLed2->Lit());
    EXPECT_FALSE(window.ShuffleOn);
    EXPECT_FALSE(window.PreviewOn);
    for (TAMAdvLed* dark : {window.LedS, window.AMAdvLed1, window.LedP, window.AMAdvLed3})
        EXPECT_FALSE(dark->Lit());

    EXPECT_TRUE(window.LCDLabel1->Caption().trimmed().isEmpty());
    EXPECT_TRUE(window.LCDLabel1->ShowHint());
    EXPECT_EQ(window.LCDLabel1->toolTip(), "Percentage Played");
    EXPECT_EQ(window.TrayIcon->ToolTip(), "Welcome to Kestrova v1.1");
    EXPECT_TRUE(window.TrayIcon->Active());

    EXPECT_TRUE(window.FilterOn);
    // The list exists as long as the window is open; the exit test below expects it to be null
    // after closing.
    ASSERT_NE(window.FilterList, nullptr);
    EXPECT_TRUE(window.FileList->HotTrack());
    EXPECT_FALSE(window.ShowRemaining);
    EXPECT_FALSE(window.WindowsColors);
    EXPECT_TRUE(Dialogs.Boxes.empty());
}

// Sizes and docks are written out as literals, so a deliberate change of the layout has to be made
// here too. The last check maps the track bar's right edge into window coordinates first, because
// its own coordinates are relative to its parent.
TEST_F(StartUp, TheFormIsLaidOutAsDesigned) {
    TKestrova& window = CreateWindow();
    EXPECT_EQ(window.TBFunctions->DockedTo(), window.Dock971);
    EXPECT_EQ(window.TBOPtions->DockedTo(), window.Dock971);
    EXPECT_EQ(window.TBSystem->DockedTo(), window.Dock975);
    EXPECT_EQ(window.TBTrackBar->DockedTo(), window.Dock974);
    EXPECT_FALSE(window.TBTrackBar->CanDockAt(TDockPosition::Left));
    EXPECT_EQ(window.Dock973->width(), 9);
    EXPECT_EQ(window.Panel1->height(), 134);
    EXPECT_EQ(window.Panel3->height(), 27);
    EXPECT_EQ(window.Play->size(), QSize(48, 36));
    EXPECT_EQ(window.FileList->ViewStyle(), TViewStyle::vsList);
    EXPECT_EQ(window.FileList->ColumnWidth(0), 200);
    EXPECT_EQ(window.FileList->ColumnWidth(1), 500);
    EXPECT_EQ(window.PMLen->text(), "5");
    EXPECT_FALSE(window.PMLen->isEnabled());
    // The bar keeps a right margin as wide as the display's left margin.
    EXPECT_EQ(window.TrackBar->mapTo(&window, QPoint(window.TrackBar->width(), 0)).x(),
              window.width() - window.LCDLabel1->x());
}

TEST_F(StartUp, BothExitCommandsSayClosingAndEndTheWindow) {
    // Exiting ends the window, so each command gets a new one.
    for (const bool fromTray : {true, false}) {
        TKestrova& window = CreateWindow();
        (fromTray ? window.Exit1 : window.Exit2)->trigger();
        EXPECT_EQ(window.TrayIcon->ToolTip(), "Closing") << fromTray;
        // The window is hidden by the exit but the object still exists, which is why its members
        // can be read here.
        EXPECT_FALSE(window.isVisible()) << fromTray;
        EXPECT_EQ(window.FilterList, nullptr) << "released by the close handler";
    }
    EXPECT_EQ(CreateWindow().Exit2->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));
}

TEST_F(StartUp, TrayClicksToggleTheWindowAndADoubleClickTogglesTwice) {
    WithTray();
    TKestrova& window = CreateWindow();
    // Emitting the signal takes the place of a real click on the icon.
    Q_EMIT window.TrayIcon->OnClick();
    EXPECT_FALSE(window.isVisible());
    Q_EMIT window.TrayIcon->OnClick();
    EXPECT_TRUE(window.isVisible());
    // A double click also brings two single clicks, which hide the window and show it again. If
    // this signal toggled too, the window would end up hidden.
    Q_EMIT window.TrayIcon->OnDblClick(); // does nothing by itself
    EXPECT_TRUE(window.isVisible());
}

TEST_F(StartUp, MinimiseWithoutATrayJustMinimises) {
    TKestrova& window = CreateWindow();
    // The expectations below hold only without a tray, so the test stops here if there is one.
    ASSERT_FALSE(window.TrayIcon->Shown()) << "the offscreen platform has no tray";
    window.showMinimized();
    // Where a tray exists the hide is posted from the state change: let every posted event run.
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
    // Qt still counts a minimised window as visible, so false here would mean that it had been
    // hidden.
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isMinimized());
}

TEST_F(StartUp, ToolbarItemsToggleTheirToolbarAndFollowWithTheCheck) {
    TKestrova& window = CreateWindow();
    const struct {
        QAction* item;
        TToolbar97* toolbar;
    } cases[] = {{window.FunctionsToolbar1, window.TBFunctions},
                 {window.LoadSaveToolbar1, window.TBSystem},
                 {window.OptionsToolbar1, window.TBOPtions}};
    for (const auto& c : cases) {
        // A checkable QAction flips its own mark when triggered, so a handler that flipped it
        // again would leave mark and toolbar out of step. The second trigger restores the state
        // the loop began with.
        c.item->trigger();
        EXPECT_FALSE(c.toolbar->Visible());
        EXPECT_FALSE(c.item->isChecked());
        c.item->trigger();
        EXPECT_TRUE(c.toolbar->Visible());
        EXPECT_TRUE(c.item->isChecked());
    }
}

TEST_F(StartUp, AlwaysOnTopUsedTwiceReturnsToNormal) {
    TKestrova& window = CreateWindow();
    window.AlwaysOnTop1->trigger();
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window.AlwaysOnTop1->isChecked());
    // Qt hides a shown window when its flags are changed, so the command has to show it again
    // afterwards.
    EXPECT_TRUE(window.isVisible());
    window.AlwaysOnTop1->trigger();
    EXPECT_FALSE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(window.AlwaysOnTop1->isChecked());
}
