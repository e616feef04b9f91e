// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/WindowFixture.h"

#include "core/text/Exceptions.h"

#include <QTest>
#include <QTimer>

using ErrorReport = WindowFixture;

TEST_F(ErrorReport, AnExceptionLeavingAHandlerIsShownAndTheProgramGoesOn) {
    WithTray();
    TKestrova& window = CreateWindow();
    // Through the event loop, where nothing but the application's notify stands guard.
    QTimer::singleShot(0, &window, [] { throw EInOutError("Disk full"); });
    // Runs the event loop, so the timer fires inside it, and stops as soon as a box is recorded.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Dialogs.Boxes.empty(); }));
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Caption, "Kestrova");
    // The report closes the message with a full stop: "Disk full" becomes "Disk full."
    EXPECT_EQ(Dialogs.Boxes[0].Text, "Disk full.");
    EXPECT_EQ(Dialogs.Boxes[0].Icon, TMsgIcon::Stop);
    EXPECT_EQ(Dialogs.Boxes[0].Buttons, TMsgButtons::Ok);

    // The window still answers commands afterwards.
    window.Show1Click();
    EXPECT_FALSE(window.isVisible());
    window.Show1Click();
    EXPECT_TRUE(window.isVisible());
}

TEST_F(ErrorReport, TheGuardReportsAndTellsTheCallerTheHandlerFailed) {
    EXPECT_TRUE(Guarded([] {}));
    EXPECT_FALSE(Guarded([] { throw EConvertError(NotAValidIntegerText("abc")); }));
    // An int belongs to no exception class, so this needs a catch for everything else. It has no
    // message to show, hence the check below asks only that the text is not empty.
    EXPECT_FALSE(Guarded([] { throw 42; }));
    ASSERT_EQ(Dialogs.Boxes.size(), 2u);
    EXPECT_EQ(Dialogs.Boxes[0].Text, "'abc' is not a valid integer value.");
    EXPECT_FALSE(Dialogs.Boxes[1].Text.isEmpty());
}
