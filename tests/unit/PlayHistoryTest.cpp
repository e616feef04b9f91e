// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rules/PlayHistory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace {

// One step of a case: 'p' played key, 'f' key forgotten, 'b' a step back expecting key (0:
// none).
struct TStep {
    char Op;
    // Zero stands for "no entry" in a step back, so no case may play a key of 0.
    std::uint64_t Key;
};

struct TCase {
    const char* Name;
    std::size_t Limit;
    std::vector<TStep> Steps;
    // The keys the history holds after the last step, oldest first.
    std::deque<std::uint64_t> Left;
};

} // namespace

// A step back drops the newest entry and returns the one before it, which stays as the newest: 1,
// 2, 3 gives 2 and leaves 1, 2. That is why playing this entry again adds nothing. A single entry
// is kept and gives no key. Forgetting 2 in 1, 2, 1, 3 brings the two 1s together, and they merge
// into 1, 3.
TEST(PlayHistory, GoesBackThroughWhatPlayedAndForgetsWhatWent) {
    const TCase cases[] = {
        {"nothing played before the first entry", 10, {{'p', 1}, {'b', 0}}, {1}},
        {"back twice walks the order backwards",
         10,
         {{'p', 1}, {'p', 2}, {'p', 3}, {'b', 2}, {'b', 1}, {'b', 0}},
         {1}},
        {"an entry playing again right after itself counts once",
         10,
         {{'p', 1}, {'p', 2}, {'p', 2}, {'b', 1}},
         {1}},
        {"the entry gone back to is not added again when it opens",
         10,
         {{'p', 1}, {'p', 2}, {'b', 1}, {'p', 1}, {'p', 3}, {'b', 1}},
         {1}},
        {"a row that went is skipped and its neighbours meet",
         10,
         {{'p', 1}, {'p', 2}, {'p', 1}, {'p', 3}, {'f', 2}},
         {1, 3}},
        {"a forgotten entry never comes back",
         10,
         {{'p', 1}, {'p', 2}, {'p', 3}, {'f', 2}, {'b', 1}},
         {1}},
        {"the oldest entries go beyond the limit",
         3,
         {{'p', 1}, {'p', 2}, {'p', 3}, {'p', 4}, {'b', 3}, {'b', 2}, {'b', 0}},
         {2}},
        {"the playing entry forgotten leaves the one before it newest",
         10,
         {{'p', 1}, {'p', 2}, {'f', 2}, {'b', 0}},
         {1}},
    };
    for (const TCase& c : cases) {
        // With a limit of 3, playing 1 to 4 keeps 2, 3, 4; two steps back give 3 and 2, and a
        // third finds nothing.
        TPlayHistory history(c.Limit);
        for (const TStep& step : c.Steps) {
            if (step.Op == 'p') {
                history.Played(step.Key);
            } else if (step.Op == 'f') {
                history.Forget(step.Key);
            } else {
                // An empty result becomes 0 below and so compares with the step's key.
                const std::optional<std::uint64_t> back = history.StepBack();
                EXPECT_EQ(back.value_or(0), step.Key) << c.Name;
            }
        }
        EXPECT_EQ(history.Entries(), c.Left) << c.Name;
    }
}
