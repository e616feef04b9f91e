// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rules/SaveSchedule.h"

#include <algorithm>

// Decides when pending changes are due for saving: once they pause for Quiet or the first is
// Longest old, but not during a retry pause after a failure.
void TSaveSchedule::Changed() {
    const std::int64_t now = FClock();
    if (!FPending)
        FFirstChange = now;
    FPending = true;
    FLastChange = now;
}

bool TSaveSchedule::Due() const {
    if (!FPending)
        return false;
    const std::int64_t now = FClock();
    if (FFailing && now < FRetryAt)
        return false;
    return now - FLastChange >= FTimes.Quiet || now - FFirstChange >= FTimes.Longest;
}

void TSaveSchedule::Saved() {
    FPending = false;
    FFailing = false;
    FRetryPause = 0;
}

bool TSaveSchedule::Failed() {
    const bool first = !FFailing;
    FFailing = true;
    // Repeated failures double the pause up to LongestRetry; Saved starts it over.
    FRetryPause = first ? FTimes.FirstRetry : std::min(FRetryPause * 2, FTimes.LongestRetry);
    FRetryAt = FClock() + FRetryPause;
    return first;
}
