// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/DesktopPresence.h"
#include "support/WindowFixture.h"

#include "core/rules/FileTypeFilter.h"
#include "platform/widgets/TTrayIcon.h"
#include "platform/widgets/Toolbar97.h"
#include "shell/AboutBox.h"

#include <QAction>
#include <QDir>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

namespace {

// The loop is bounded, so the helper returns even when handlers keep posting. The extra rounds
// reach events that an earlier round's handlers posted in turn.
void RunPostedEvents() {
    // The hide that a minimise turns into is posted: let every posted event run.
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
}

} // namespace

// The presence on a plain window, a tray icon whose tray is there while TrayThere says so, and
// the pieces it adjusts.
class DesktopPresenceOfAWindow : public ::testing::Test {
protected:
    // Active is the program's wish for an icon; whether one is shown still depends on the tray
    // probe, so this holds in the tests without a tray too.
    void SetUp() override { Tray.SetActive(true); }

    // Each presence starts on a tray icon that has found no tray, as the window's does.
    TDesktopPresence& Make() {
        // The old presence goes first. Assigning the new one directly would construct it while the
        // old one was still attached to the same window and tray icon.
        Presence.reset();
        // Drops the probe left by an earlier presence, so its answer does not carry over into the
        // next one.
        Tray.SetTrayProbe({});
        // The probe reads TrayThere at each call, so a test can flip the flag after Make and have
        // the existing presence notice at the next check.
        Desktop.TrayAvailable = [this] { return TrayThere; };
        Presence = std::make_unique<TDesktopPresence>(
            Window, Tray, Desktop, TPresencePieces{{&Bar, &OtherBar}, AlwaysOnTop, &Menu});
        return *Presence;
    }

    // Declared before what is built on it, so it is destroyed after the toolbars and the presence.
    QMainWindow Window;
    // The toolbars are children of Window but also members here. Being destroyed before Window,
    // they leave its child list in time; the other way round Window would delete objects that were
    // never on the heap.
    TToolbar97 Bar{QStringLiteral("Bar"), &Window};
    TToolbar97 OtherBar{QStringLiteral("Other"), &Window};
    QMenu Menu;
    // Menu creates and owns this action, so Menu has to be declared above it.
    QAction* AlwaysOnTop = Menu.addAction(QStringLiteral("AlwaysOnTop"));
    TTrayIcon Tray;
    bool TrayThere = true;
    // Starts from the platform's own answers. A test overrides single fields before it calls Make,
    // because the constructor is what passes them to the pieces.
    TDesktopAbilities Desktop = TDesktopAbilities::OfPlatform();
    // Declared last and so destroyed first, while the window, tray icon and menu it was given
    // still exist.
    std::unique_ptr<TDesktopPresence> Presence;
};

TEST_F(DesktopPresenceOfAWindow, AWindowIsHiddenUntilSomethingShowsIt) {
    TDesktopPresence& presence = Make();
    EXPECT_TRUE(presence.WindowHidden());
    Window.show();
    EXPECT_FALSE(presence.WindowHidden());
    Window.hide();
    EXPECT_TRUE(presence.WindowHidden());

    Window.show();
    // This builds a second presence on a visible window, to check the state it starts from. Make
    // destroys the first one, so the local reference must not be used after this line.
    EXPECT_FALSE(Make().WindowHidden()) << "a window already on screen is not hidden";
}

TEST_F(DesktopPresenceOfAWindow, HiddenIsWhatTheProgramDidNotWhatTheWindowStateSays) {
    TDesktopPresence& presence = Make();
    Window.show();
    // A minimise unmaps the window with spontaneous events: the program has hidden nothing.
    Window.setWindowState(Qt::WindowMinimized);
    EXPECT_FALSE(presence.WindowHidden());
    // A hide called by the program does count, and the later change of window state must not undo
    // it.
    Window.hide();
    EXPECT_TRUE(presence.WindowHidden());
    // Wayland reports the window back in the normal state soon after a minimise.
    Window.setWindowState(Qt::WindowNoState);
    EXPECT_TRUE(presence.WindowHidden());
}

TEST_F(DesktopPresenceOfAWindow, ShowWindowBringsItOutOfAMinimise) {
    TDesktopPresence& presence = Make();
    Window.show();
    Window.setWindowState(Qt::WindowMinimized);
    // The minimised state outlives a hide, so ShowWindow has two things to undo: a plain show
    // would bring the window back still minimised.
    Window.hide();
    presence.ShowWindow();
    EXPECT_TRUE(Window.isVisible());
    EXPECT_FALSE(Window.isMinimized());
    EXPECT_FALSE(presence.WindowHidden());
}

TEST_F(DesktopPresenceOfAWindow, AHiddenWindowIsKeptReachableOnlyWhereNoTrayHoldsTheIcon) {
    const struct {
        const char* name;
        bool tray;
        bool shownFirst;
        bool visibleAfter;
    } cases[] = {{"hidden, a tray holds the icon", true, false, false},
                 {"hidden, no tray", false, false, true},
                 {"shown, no tray", false, true, true}};
    for (const auto& c : cases) {
        // The second case leaves the window on screen, so each case starts again from a hidden
        // one.
        Window.hide();
        if (c.shownFirst)
            Window.show();
        TrayThere = c.tray;
        // Made only after the window and the flag are set, since a presence takes its first state
        // from them. In the second case the window is hidden and there is no tray, so
        // KeepReachable shows it and WindowHidden turns false.
        TDesktopPresence& presence = Make();
        presence.KeepReachable();
        EXPECT_EQ(Window.isVisible(), c.visibleAfter) << c.name;
        EXPECT_EQ(presence.WindowHidden(), !c.visibleAfter) << c.name;
    }
}

TEST_F(DesktopPresenceOfAWindow, ATrayThatGoesWhileTheWindowIsHiddenShowsIt) {
    TDesktopPresence& presence = Make();
    // The icon has to be held at first, or the recheck below would find no change to react to.
    ASSERT_TRUE(Tray.Shown()) << "the tray icon asks the desktop's probe";
    ASSERT_TRUE(presence.WindowHidden());

    TrayThere = false;
    // Flipping the flag tells nobody. Recheck makes the icon ask the probe now, and the loss it
    // finds is what shows the window.
    Tray.Recheck();
    EXPECT_FALSE(Tray.Shown());
    EXPECT_FALSE(presence.WindowHidden());
    EXPECT_TRUE(Window.isVisible());

    TrayThere = true;
    Tray.Recheck();
    EXPECT_TRUE(Tray.Shown());
    EXPECT_TRUE(Window.isVisible()) << "a tray that comes hides nothing";
}

TEST_F(DesktopPresenceOfAWindow, TrayHoldsIconAsksTheTrayAgain) {
    TDesktopPresence& presence = Make();
    EXPECT_TRUE(presence.TrayHoldsIcon());
    EXPECT_TRUE(presence.WindowHidden());

    TrayThere = false;
    // No Recheck comes first: the question itself runs the probe. It is therefore no plain getter,
    // as it can drop the icon and put a hidden window on screen.
    EXPECT_FALSE(presence.TrayHoldsIcon());
    EXPECT_FALSE(Tray.Shown());
    EXPECT_TRUE(Window.isVisible()) << "the tray found gone shows the hidden window";

    TrayThere = true;
    EXPECT_TRUE(presence.TrayHoldsIcon());
}

TEST_F(DesktopPresenceOfAWindow, WhatTheDesktopAllowsReachesThePieces) {
    for (const bool can : {true, false}) {
        // Both rounds start from the same pieces: enabled, checked, without hints. What a presence
        // did to them in one round then cannot decide the result of the next.
        AlwaysOnTop->setEnabled(true);
        AlwaysOnTop->setCheckable(true);
        AlwaysOnTop->setChecked(true);
        AlwaysOnTop->setStatusTip({});
        Menu.setToolTipsVisible(false);
        // Set before Make, because the pieces are adjusted while the presence is constructed.
        Desktop.CanPlaceWindows = can;
        Desktop.CanKeepOnTop = can;
        const TDesktopPresence& presence = Make();

        EXPECT_EQ(presence.CanPlaceWindows(), can);
        EXPECT_EQ(presence.CanKeepOnTop(), can);
        EXPECT_EQ(Bar.CanPlaceWindows(), can);
        EXPECT_EQ(OtherBar.CanPlaceWindows(), can);
        EXPECT_EQ(AlwaysOnTop->isEnabled(), can) << can;
        EXPECT_EQ(AlwaysOnTop->isChecked(), can) << "the check says what the window is";
        EXPECT_EQ(AlwaysOnTop->statusTip().isEmpty(), can) << "the hint says the desktop decides";
        // An action without a tooltip of its own answers with its text. Where staying on top is
        // possible this compares "AlwaysOnTop" with an empty status tip, which differ; where it is
        // not, both hold the same hint.
        EXPECT_EQ(AlwaysOnTop->toolTip() == AlwaysOnTop->statusTip(), !can) << can;
        // A QMenu does not show its actions' tooltips by default, so the hint would stay unseen
        // without this switch.
        EXPECT_EQ(Menu.toolTipsVisible(), !can) << "the menu shows why";
    }
}

TEST(DesktopAbilities, OnlyAWaylandPlatformTakesPlacementAndStayingOnTopAway) {
    const TDesktopAbilities here = TDesktopAbilities::OfPlatform();
    EXPECT_FALSE(TDesktopAbilities::OnWayland()) << "gui tests run offscreen";
    EXPECT_TRUE(here.CanPlaceWindows);
    EXPECT_TRUE(here.CanKeepOnTop);
    // Checks that no probe is set; it does not ask one whether a tray exists.
    EXPECT_FALSE(here.TrayAvailable) << "Qt is asked about the tray";
}

// The main window's own handlers and its start-up, through the presence it wires.
using DesktopPresence = WindowFixture;

TEST_F(DesktopPresence, WithoutATrayNoIconIsMadeAndNothingHidesTheWindow) {
    WithTray();
    // Cleared before the window is created, so that start-up itself already finds no tray.
    TrayThere = false;
    TKestrova& window = CreateWindow();
    EXPECT_TRUE(window.TrayIcon->Active()) << "the program still asks for its icon";
    EXPECT_FALSE(window.TrayIcon->Shown());
    EXPECT_EQ(window.TrayIcon->PlatformIcon(), nullptr) << "no icon claims to be on screen";

    const struct {
        const char* way;
        std::function<void(TKestrova&)> hide;
    } ways[] = {{"minimise", [](TKestrova& w) { w.showMinimized(); }},
                {"tray toggle", [](TKestrova& w) { w.Show1Click(); }},
                {"tray click", [](TKestrova& w) { Q_EMIT w.TrayIcon->OnClick(); }}};
    for (const auto& c : ways) {
        // Puts the window back on screen, so each way of hiding is tried from the same state.
        window.Presence().ShowWindow();
        c.hide(window);
        // Without this the minimise case would be checked before its posted hide had a chance to
        // run, and would pass for the wrong reason.
        RunPostedEvents();
        EXPECT_TRUE(window.isVisible()) << c.way;
        EXPECT_FALSE(window.Presence().WindowHidden()) << c.way;
    }
}

TEST_F(DesktopPresence, AMinimiseGoesToTheTrayAndTheTrayToggleBringsItBack) {
    WithTray();
    TKestrova& window = CreateWindow();
    ASSERT_TRUE(window.TrayIcon->Shown());
    EXPECT_FALSE(window.Presence().WindowHidden());

    window.showMinimized();
    RunPostedEvents();
    EXPECT_TRUE(window.Presence().WindowHidden()) << "a minimise goes to the tray";
    EXPECT_FALSE(window.isVisible());

    window.Show1Click();
    EXPECT_FALSE(window.Presence().WindowHidden());
    EXPECT_TRUE(window.isVisible());
    // The window was minimised before it was hidden, so the toggle has to clear that state as well
    // as show it.
    EXPECT_FALSE(window.isMinimized());
    // The toggle hides directly rather than through a posted event, so the checks can follow at
    // once.
    window.Show1Click();
    EXPECT_TRUE(window.Presence().WindowHidden());
    EXPECT_FALSE(window.isVisible());
}

TEST_F(DesktopPresence, ATrayThatGoesWhileTheWindowIsHiddenShowsIt) {
    WithTray();
    TKestrova& window = CreateWindow();
    // The window starts on screen, so a single toggle hides it.
    window.Show1Click();
    ASSERT_TRUE(window.Presence().WindowHidden());

    TrayThere = false;
    window.TrayIcon->Recheck();
    EXPECT_FALSE(window.Presence().WindowHidden());
    EXPECT_TRUE(window.isVisible());
}

TEST_F(DesktopPresence, AStartUpErrorLeavesTheWindowHiddenOnlyWhereATrayCanShowIt) {
    // A folder in the place of the filter file makes opening it fail, which gives exactly one
    // error box per start.
    QDir().mkpath(QString::fromStdString(ConfigFile(FilterFileName))); // the filter fails to open
    WithTray();
    for (const bool tray : {true, false}) {
        TrayThere = tray;
        // The boxes are counted per start, so those of the previous round have to go.
        Dialogs.Boxes.clear();
        TKestrova& window = CreateWindow();
        EXPECT_EQ(Dialogs.Boxes.size(), 1u) << tray;
        // With a tray the window may stay hidden, as the icon can bring it back. Without one it
        // has to be on screen, or the user would have no way to reach it.
        EXPECT_EQ(window.isVisible(), !tray) << tray;
        EXPECT_EQ(window.Presence().WindowHidden(), tray) << tray;
    }
}

TEST_F(DesktopPresence, WhereTheDesktopKeepsWindowsOnTopAlwaysOnTopIsOffered) {
    for (const bool can : {true, false}) {
        Desktop.CanKeepOnTop = can;
        TKestrova& window = CreateWindow();
        EXPECT_EQ(window.AlwaysOnTop1->isEnabled(), can) << can;
        EXPECT_EQ(bool(window.AboutBox->windowFlags() & Qt::WindowStaysOnTopHint), can) << can;
        // In Qt, window flags and parent are set together, so a change of flags can lose the
        // parent. The box has to keep its owner in both cases.
        EXPECT_EQ(window.AboutBox->parentWidget(), &window) << can;

        window.AlwaysOnTop1Click(); // run directly, as a disabled item cannot be
        EXPECT_EQ(bool(window.windowFlags() & Qt::WindowStaysOnTopHint), can) << can;
        EXPECT_EQ(window.AlwaysOnTop1->isChecked(), can) << "the check says what the window is";
        // Changing the flags of a visible window hides it in Qt, so the handler has to show it
        // again after switching.
        EXPECT_TRUE(window.isVisible()) << can;
    }
}

TEST_F(DesktopPresence, WhereTheDesktopPlacesWindowsTheProgramMovesNone) {
    Desktop.CanPlaceWindows = false;
    TKestrova& window = CreateWindow();
    EXPECT_FALSE(window.Presence().CanPlaceWindows());
    // Centring would hardly end at this spot, so finding the window still here shows that
    // CentreOnScreen left it alone.
    window.move(3, 4);
    window.CentreOnScreen();
    EXPECT_EQ(window.pos(), QPoint(3, 4));
    for (TToolbar97* toolbar :
         {window.TBFunctions, window.TBOPtions, window.TBSystem, window.TBTrackBar})
        EXPECT_FALSE(toolbar->CanPlaceWindows()) << toolbar->Caption().toStdString();
}

// A floating toolbar's drag lands on a dock only where screen positions mean something; its
// grip's menu docks it everywhere.
TEST_F(DesktopPresence, AFloatingToolbarIsDockedByDragOnlyWhereWindowsArePlaced) {
    for (const bool can : {true, false}) {
        Desktop.CanPlaceWindows = can;
        TKestrova& window = CreateWindow();
        TToolbar97& bar = *window.TBSystem;
        bar.Float(window.mapToGlobal(QPoint(50, 200)));
        ASSERT_TRUE(bar.Floating());
        // Two pixels in from the left edge and halfway down, where the docked or floating bar has
        // its grip.
        const QPoint grip(2, bar.height() / 2);
        const QPoint overDock = window.Dock971->mapToGlobal(QPoint(window.Dock971->width() / 2, 2));
        // The event carries the same point twice, in the bar's coordinates and on the screen. Both
        // are derived from one position so that they agree.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(grip), QPointF(bar.mapToGlobal(grip)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&bar, &press);
        // The drop point is over the dock, so in the bar's own coordinates it lies outside the
        // bar. No button is listed as held, since the release lets go of the only one.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(bar.mapFromGlobal(overDock)),
                            QPointF(overDock), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&bar, &release);
        // A null dock means the bar is still floating.
        EXPECT_EQ(bar.DockedTo(), can ? window.Dock971 : nullptr) << can;
    }
}
