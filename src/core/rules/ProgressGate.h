// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// When long work shows that it is alive: not at all while it is short (under half a second, as a
// person would not notice the wait), then every tenth of a second. Times are milliseconds of a
// monotonic clock, given by the caller.
class TProgressGate {
public:
    static constexpr std::int64_t QuietMs = 500;
    static constexpr std::int64_t EveryMs = 100;

    explicit TProgressGate(std::int64_t startMs) : FStart(startMs) {}

    // Whether the work should show its progress and let pending events run now.
    bool Due(std::int64_t nowMs) {
        if (nowMs - FStart < QuietMs || (FShown && nowMs - FLast < EveryMs))
            return false;
        FShown = true;
        FLast = nowMs;
        return true;
    }
    // Whether progress has been shown at all.
    bool Shown() const { return FShown; }

private:
    std::int64_t FStart;
    std::int64_t FLast = 0;
    bool FShown = false;
};
