// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/TTrackBar.h"
#include "platform/widgets/TWinRoller.h"
#include "platform/widgets/Toolbar97.h"

#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The settings reader and the compact mode drive these stand-ins through whichever call they
// use; every way of changing a state must leave the same result.
TEST(StandInWidgets, EveryWayOfHidingAToolbarGivesItsRoomBack) {
    // QWidget's show() and hide() end in the virtual setVisible(), so the last two entries share a
    // path that SetVisible() need not take by itself.
    const std::function<void(TToolbar97&, bool)> ways[] = {
        [](TToolbar97& bar, bool on) { bar.SetVisible(on); },
        [](TToolbar97& bar, bool on) { bar.setVisible(on); },
        [](TToolbar97& bar, bool on) { on ? bar.show() : bar.hide(); },
    };
    for (std::size_t way = 0; way < std::size(ways); ++way) {
        // The owner is declared first so that it is destroyed last. The dock and the bar live on
        // the stack, and a parent destroyed before them would delete them itself.
        QWidget owner;
        TDock97 dock(TDockPosition::Top, &owner);
        dock.SetEmptyThickness(9);
        TToolbar97 bar(QStringLiteral("Bar"), &owner);
        bar.AddItem(new QLabel(QStringLiteral("item")));
        bar.DockTo(&dock, 0);
        owner.show();
        // Measured, not fixed, because the item's height depends on font and style. It must exceed
        // 9, or a hidden bar could not be told from a shown one.
        const int shownHeight = dock.height();
        ASSERT_GT(shownHeight, 9);
        ways[way](bar, false);
        EXPECT_FALSE(bar.Visible()) << way;
        EXPECT_EQ(dock.height(), 9) << "way " << way;
        ways[way](bar, true);
        EXPECT_EQ(dock.height(), shownHeight) << "way " << way;
    }
}

TEST(StandInWidgets, ADisabledRollerIsHiddenWhicheverCallDisabledIt) {
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("Menu"));
    TWinRoller roller(&window);
    window.show();
    for (bool viaQt : {false, true}) {
        viaQt ? roller.setEnabled(false) : roller.SetEnabled(false);
        EXPECT_FALSE(roller.Enabled());
        EXPECT_TRUE(roller.isHidden()) << viaQt;
        viaQt ? roller.setEnabled(true) : roller.SetEnabled(true);
        EXPECT_FALSE(roller.isHidden()) << viaQt;
    }
    // Qt passes a disabled state down to child widgets, so the roller must go by its own setting
    // and not by what it inherits.
    window.menuBar()->setEnabled(false);
    EXPECT_FALSE(roller.isHidden()) << "only its own switch hides it";
}

} // namespace

namespace {

TEST(StandInWidgets, TheTrackBarJumpsToAClickAndStepsBySecondsAndTenths) {
    TTrackBar bar;
    bar.resize(400, 24);
    bar.SetMax(200000); // a 200 s entry, in milliseconds
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    // 300 of 400 pixels is three quarters of the way, and three quarters of 200000 is 150000. The
    // tolerance of 10000 leaves room for the thumb and the groove's margins.
    QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, {300, bar.height() / 2});
    EXPECT_NEAR(bar.Position(), 150000, 200000 / 20) << "the thumb goes where the groove was hit";

    // Starting halfway leaves room on both sides, so no step is cut short at an end.
    bar.SetPosition(100000);
    const struct {
        Qt::Key key;
        int moved;
    } keys[] = {{Qt::Key_Right, TTrackBar::KeyStep},
                {Qt::Key_Left, -TTrackBar::KeyStep},
                {Qt::Key_PageUp, 20000},
                {Qt::Key_PageDown, -20000}};
    for (const auto& k : keys) {
        // Each step is measured from where the last one ended. A page is 20000, a tenth of the
        // maximum, and Page Up moves forward.
        const int before = bar.Position();
        QTest::keyClick(&bar, k.key);
        EXPECT_EQ(bar.Position() - before, k.moved) << k.key;
    }
}

} // namespace
