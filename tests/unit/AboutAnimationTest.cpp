// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rules/AboutAnimation.h"

#include <gtest/gtest.h>

#include <functional>

// Runs the about box animation from a fresh layout for 400 ticks and checks where each moving text
// ends up and on which tick it last moved. A table pairs a getter for one layout field with its
// expected rest position and tick. The first loop records the movements, the second compares them
// with the table.
TEST(AboutAnimation, EveryTextComesToRestWhereAndWhenItShould) {
    struct TMover {
        const char* name;
        std::function<int(const TAboutLayout&)> place;
        int rest;
        int ticks;
        int stoppedAt = -1; // the tick after which it last moved
    };
    TMover movers[] = {
        {"release line", [](const TAboutLayout& l) { return l.BuildLeft; }, 210, 25},
        {"title panel left", [](const TAboutLayout& l) { return l.PanelLeft; }, -6, 25 + 78},
        {"title panel width", [](const TAboutLayout& l) { return l.PanelWidth; }, 312, 25 + 78},
        {"FreeWare", [](const TAboutLayout& l) { return l.Label1Left; }, 214, 96},
        {"Report Bugs/Suggestions to", [](const TAboutLayout& l) { return l.Label2Left; }, 22, 85},
        {"mail address", [](const TAboutLayout& l) { return l.MMLabel2Left; }, 185, 88},
        {"author credit", [](const TAboutLayout& l) { return l.MMLabel1Top; }, 110, 121},
    };
    TAboutLayout layout;
    // The last text should stop at tick 121, so the remaining 279 ticks would show one that starts
    // again.
    for (int tick = 1; tick <= 400; ++tick) {
        // A copy, since the step changes the layout in place.
        const TAboutLayout before = layout;
        AboutAnimationStep(layout, 309);
        for (TMover& mover : movers)
            if (mover.place(layout) != mover.place(before))
                mover.stoppedAt = tick;
    }
    for (const TMover& mover : movers) {
        EXPECT_EQ(mover.place(layout), mover.rest) << mover.name;
        EXPECT_EQ(mover.stoppedAt, mover.ticks) << mover.name;
    }
    // -6 + 312 / 2 = 150.
    EXPECT_EQ(layout.PanelLeft + layout.PanelWidth / 2, 150) << "the panel widens about its middle";
}
