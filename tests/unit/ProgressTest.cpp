// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rules/Progress.h"

#include <gtest/gtest.h>

#include <climits>

// The two texts of a case add up to 100. 2999 of 3000 is 99.97 percent, cut to 99 played, and the
// remaining text is then 1% rather than 0%, so neither display claims the end too soon.
TEST(PercentText, IsTheWholePercentPlayedOrRemaining) {
    const struct {
        int position;
        int length;
        const char* played;
        const char* remaining;
    } cases[] = {{0, 3000, "0%", "100%"},
                 {1260, 3000, "42%", "58%"},
                 {2999, 3000, "99%", "1%"}, // toward zero, never up to 100 early
                 {3000, 3000, "100%", "0%"},
                 {INT_MAX - 1, INT_MAX, "99%", "1%"}, // the product must not overflow
                 {INT_MAX, INT_MAX, "100%", "0%"},
                 {1, 1, "100%", "0%"}};
    for (const auto& c : cases) {
        EXPECT_EQ(PercentText(c.position, c.length, false), c.played) << c.position;
        EXPECT_EQ(PercentText(c.position, c.length, true), c.remaining) << c.position;
    }
}

TEST(ProgressToolTip, NamesTheEntryWithTheDisplaysText) {
    EXPECT_EQ(ProgressToolTip("Song", "42%", false), "Song  (Played 42%)");
    EXPECT_EQ(ProgressToolTip("Song", "58%", true), "Song  (Remaining 58%)");
}

// The hour field appears only when it is needed, and minutes get their leading zero only behind
// it. INT_MAX is 2147483 whole seconds: 596 hours take 2145600 of them, and the 1883 left are 31
// minutes and 23 seconds.
TEST(ClockText, ShowsMinutesAndSecondsAndHoursFromTheFirstHourOn) {
    const struct {
        int ms;
        const char* text;
    } cases[] = {{0, "0:00"},
                 {999, "0:00"}, // whole seconds, rounded down
                 {59'999, "0:59"},
                 {60'000, "1:00"},
                 {605'000, "10:05"},
                 {3'599'999, "59:59"},
                 {3'600'000, "1:00:00"},
                 {36'061'000, "10:01:01"},
                 {INT_MAX, "596:31:23"},
                 {-5, "0:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(ClockText(c.ms), c.text) << c.ms;
}

TEST(ElapsedText, KeepsTheElapsedTimeWithinTheLength) {
    // The elapsed part is held between zero and the length: 190 s of a 180 s entry reads 3:00, and
    // -1 reads 0:00.
    EXPECT_EQ(ElapsedText(62'000, 180'000), "1:02 / 3:00");
    EXPECT_EQ(ElapsedText(190'000, 180'000), "3:00 / 3:00");
    EXPECT_EQ(ElapsedText(-1, 180'000), "0:00 / 3:00");
}
