// SPDX-License-Identifier: GPL-3.0-or-later
// One application object for the whole gui test run, as Qt allows only one per process.
#include "platform/app/TApplication.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Widgets are tested without a display; a test may still pick another platform by hand.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    application.SetTitle(QStringLiteral("Kestrova"));
    return RUN_ALL_TESTS();
}
