// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>

// When a file that follows the playlist is written: a short while after the last change, so a
// burst of edits costs one write, but never later than a bound after the first change not yet
// written, so edits that never pause are still kept. A write that fails is tried again after a
// pause that doubles up to a limit, and only the first failure of a run of them is to be
// reported. The clock is given, so the rule is tested without waiting; it keeps no timer.
class TSaveSchedule {
public:
    // Milliseconds of a monotonic clock.
    using TClock = std::function<std::int64_t()>;

    struct TTimes {
        std::int64_t Quiet = 2000;    // after the last change
        std::int64_t Longest = 30000; // after the first change not yet written
        std::int64_t FirstRetry = 5000;
        std::int64_t LongestRetry = 60000;
    };

    explicit TSaveSchedule(TClock clock) : TSaveSchedule(std::move(clock), TTimes{}) {}
    TSaveSchedule(TClock clock, TTimes times) : FClock(std::move(clock)), FTimes(times) {}

    // A change that the written file does not hold yet.
    void Changed();
    // Whether some change is not written yet.
    bool Pending() const { return FPending; }
    // Whether the write is to be made now: something is pending, it has been quiet long enough
    // or the first unwritten change is old enough, and no retry pause is running.
    bool Due() const;
    // A write of everything changed so far succeeded; the failure run, if any, is over.
    void Saved();
    // A write failed; what it was to write stays pending and is due again after the retry pause.
    // Returns true for the first failure after a success (the one to report), false otherwise.
    bool Failed();

private:
    TClock FClock;
    TTimes FTimes;
    bool FPending = false;
    std::int64_t FFirstChange = 0;
    std::int64_t FLastChange = 0;
    bool FFailing = false;
    std::int64_t FRetryPause = 0;
    std::int64_t FRetryAt = 0;
};
