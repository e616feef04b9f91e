#include "support/WindowFixture.h"

#include "platform/widgets/TTrayIcon.h"
#include "platform/widgets/Toolbar97.h"
#include "shell/AboutBox.h"
#include "storage/FileTypeFilter.h"

#include <QAction>
#include <QDir>
#include <QMouseEvent>
#include <QTest>

namespace {

void RunPostedEvents() {
    // The hide that a minimise turns into is posted: let every posted event run.
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
}

} // namespace

using DesktopPresence = WindowFixture;

TEST_F(DesktopPresence, WithoutATrayNoIconIsMadeAndNothingHidesTheWindow) {
    WithTray();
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
        window.ShowWindow();
        c.hide(window);
        RunPostedEvents();
        EXPECT_TRUE(window.isVisible()) << c.way;
        EXPECT_FALSE(window.WindowHidden()) << c.way;
    }
}

TEST_F(DesktopPresence, HiddenIsWhatTheProgramDidNotWhatTheWindowStateSays) {
    WithTray();
    TKestrova& window = CreateWindow();
    ASSERT_TRUE(window.TrayIcon->Shown());
    EXPECT_FALSE(window.WindowHidden());

    window.showMinimized();
    RunPostedEvents();
    EXPECT_TRUE(window.WindowHidden()) << "a minimise goes to the tray";
    // Wayland reports the window back in the normal state soon after a minimise.
    window.setWindowState(Qt::WindowNoState);
    EXPECT_TRUE(window.WindowHidden());

    window.Show1Click();
    EXPECT_FALSE(window.WindowHidden());
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());
    window.Show1Click();
    EXPECT_TRUE(window.WindowHidden());
    EXPECT_FALSE(window.isVisible());
}

TEST_F(DesktopPresence, ATrayThatGoesWhileTheWindowIsHiddenShowsIt) {
    WithTray();
    TKestrova& window = CreateWindow();
    window.Show1Click();
    ASSERT_TRUE(window.WindowHidden());

    TrayThere = false;
    window.TrayIcon->Recheck();
    EXPECT_FALSE(window.TrayIcon->Shown());
    EXPECT_FALSE(window.WindowHidden());
    EXPECT_TRUE(window.isVisible());

    TrayThere = true;
    window.TrayIcon->Recheck();
    EXPECT_TRUE(window.TrayIcon->Shown());
    EXPECT_TRUE(window.isVisible()) << "a tray that comes hides nothing";
}

TEST_F(DesktopPresence, AStartUpErrorLeavesTheWindowHiddenOnlyWhereATrayCanShowIt) {
    QDir().mkpath(QString::fromStdString(ConfigFile(FilterFileName))); // the filter fails to open
    WithTray();
    for (const bool tray : {true, false}) {
        TrayThere = tray;
        Dialogs.Boxes.clear();
        TKestrova& window = CreateWindow();
        EXPECT_EQ(Dialogs.Boxes.size(), 1u) << tray;
        EXPECT_EQ(window.isVisible(), !tray) << tray;
        EXPECT_EQ(window.WindowHidden(), tray) << tray;
    }
}

TEST_F(DesktopPresence, WhereTheDesktopKeepsWindowsOnTopAlwaysOnTopIsOffered) {
    for (const bool can : {true, false}) {
        Desktop.CanKeepOnTop = can;
        TKestrova& window = CreateWindow();
        EXPECT_EQ(window.AlwaysOnTop1->isEnabled(), can) << can;
        EXPECT_EQ(window.AlwaysOnTop1->statusTip().isEmpty(), can)
            << "the hint says the desktop decides";
        EXPECT_EQ(bool(window.AboutBox->windowFlags() & Qt::WindowStaysOnTopHint), can) << can;
        EXPECT_EQ(window.AboutBox->parentWidget(), &window) << can;

        window.AlwaysOnTop1Click(); // run directly, as a disabled item cannot be
        EXPECT_EQ(bool(window.windowFlags() & Qt::WindowStaysOnTopHint), can) << can;
        EXPECT_EQ(window.AlwaysOnTop1->isChecked(), can) << "the check says what the window is";
        EXPECT_TRUE(window.isVisible()) << can;
    }
}

TEST_F(DesktopPresence, WhereTheDesktopPlacesWindowsTheProgramMovesNone) {
    Desktop.CanPlaceWindows = false;
    TKestrova& window = CreateWindow();
    EXPECT_FALSE(window.CanPlaceWindows());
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
        const QPoint grip(2, bar.height() / 2);
        const QPoint overDock = window.Dock971->mapToGlobal(QPoint(window.Dock971->width() / 2, 2));
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(grip), QPointF(bar.mapToGlobal(grip)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&bar, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(bar.mapFromGlobal(overDock)),
                            QPointF(overDock), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&bar, &release);
        EXPECT_EQ(bar.DockedTo(), can ? window.Dock971 : nullptr) << can;
    }
}

TEST_F(DesktopPresence, OnlyAWaylandPlatformTakesPlacementAndStayingOnTopAway) {
    const TDesktopAbilities here = TDesktopAbilities::OfPlatform();
    EXPECT_FALSE(TDesktopAbilities::OnWayland()) << "gui tests run offscreen";
    EXPECT_TRUE(here.CanPlaceWindows);
    EXPECT_TRUE(here.CanKeepOnTop);
    EXPECT_FALSE(here.TrayAvailable) << "Qt is asked about the tray";
}
