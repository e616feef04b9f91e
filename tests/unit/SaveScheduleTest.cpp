// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rules/SaveSchedule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What happens at a moment of a script: a change, a look at whether a save is due (and, when it
// is, the save made with the given outcome), or a look that expects nothing due.
enum class TStep { Change, SaveDue, SaveDueFails, NotDue };

struct TEvent {
    std::int64_t At;
    TStep Step;
    // For SaveDueFails: whether this failure is the one to report.
    bool Reported = false;
};

struct TScript {
    const char* Name;
    std::vector<TEvent> Events;
};

// A change every step milliseconds from 0 to before end, each one looked at just before it
// comes, then the rest.
std::vector<TEvent> EveryUntil(std::int64_t step, std::int64_t end, std::vector<TEvent> rest) {
    std::vector<TEvent> events;
    for (std::int64_t at = 0; at < end; at += step) {
        if (at > 0)
            events.push_back({at - 1, TStep::NotDue});
        events.push_back({at, TStep::Change});
    }
    events.insert(events.end(), rest.begin(), rest.end());
    return events;
}

} // namespace

TEST(SaveSchedule, SavesAfterAQuietWhileButNeverLaterThanTheBoundAndRetriesFailures) {
    using enum TStep;
    const TScript scripts[] = {
        {"one change: due 2 s later, not before",
         {{0, NotDue}, {1000, Change}, {2999, NotDue}, {3000, SaveDue}, {9000, NotDue}}},
        {"a burst: one save, 2 s after its last change",
         {{0, Change},
          {300, Change},
          {600, Change},
          {1900, Change},
          {2000, NotDue},
          {3899, NotDue},
          {3900, SaveDue},
          {10000, NotDue}}},
        {"edits that never pause are saved 30 s after the first one",
         EveryUntil(1500, 29999,
                    {{29999, NotDue},
                     {30000, SaveDue},
                     {30500, Change},
                     {32000, Change},
                     {33999, NotDue},
                     {34000, SaveDue}})},
        {"a failed write is tried again after a pause and reported once",
         {{0, Change},
          {2000, SaveDueFails, true},
          {2001, NotDue},
          {6999, NotDue},
          {7000, SaveDueFails, false},
          {7100, Change},
          {16999, NotDue}, // the retry pause doubled: 10 s
          {17000, SaveDueFails, false},
          {37000, SaveDue},
          {38000, Change},
          {40000, SaveDueFails, true}}}, // a new run of failures is reported again
        {"the retry pause stops growing at its limit",
         {{0, Change},
          {2000, SaveDueFails, true},
          {7000, SaveDueFails},
          {17000, SaveDueFails},
          {37000, SaveDueFails},
          {77000, SaveDueFails},
          {136999, NotDue},
          {137000, SaveDue}}},
    };
    for (const TScript& script : scripts) {
        std::int64_t now = 0;
        TSaveSchedule schedule([&now] { return now; });
        for (const TEvent& event : script.Events) {
            now = event.At;
            const std::string where = std::string(script.Name) + " at " + std::to_string(now);
            switch (event.Step) {
            case Change:
                schedule.Changed();
                EXPECT_TRUE(schedule.Pending()) << where;
                break;
            case NotDue:
                EXPECT_FALSE(schedule.Due()) << where;
                break;
            case SaveDue:
                ASSERT_TRUE(schedule.Due()) << where;
                schedule.Saved();
                EXPECT_FALSE(schedule.Pending()) << where;
                break;
            case SaveDueFails:
                ASSERT_TRUE(schedule.Due()) << where;
                EXPECT_EQ(schedule.Failed(), event.Reported) << where;
                EXPECT_TRUE(schedule.Pending()) << where << ": the change is still unsaved";
                break;
            }
        }
    }
}
