// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rules/ProgressGate.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The steps share one gate and run in order, since an answer depends on the last yes: 1500 is 500
// ms after the start, 1599 is 99 ms after that yes, and 1600 is 100 ms after it.
TEST(ProgressGate, QuietForHalfASecondThenEveryTenth) {
    TProgressGate gate(1000);
    const struct {
        std::int64_t now;
        bool due;
    } steps[] = {{1000, false}, {1499, false}, {1500, true},  {1550, false},
                 {1599, false}, {1600, true},  {1601, false}, {2500, true}};
    for (const auto& step : steps)
        EXPECT_EQ(gate.Due(step.now), step.due) << step.now;
    EXPECT_TRUE(gate.Shown());
}

TEST(ProgressGate, ShortWorkNeverShows) {
    TProgressGate gate(0);
    for (std::int64_t now = 0; now < TProgressGate::QuietMs; now += 7)
        EXPECT_FALSE(gate.Due(now));
    EXPECT_FALSE(gate.Shown());
}

} // namespace
