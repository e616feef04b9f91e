#include "playback/Progress.h"

#include <gtest/gtest.h>

#include <climits>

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
