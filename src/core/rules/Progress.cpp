// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rules/Progress.h"

#include <cstdint>

// Formats how far an entry has played as a percentage, a tooltip and clock times. PercentText
// multiplies in 64 bits so that long times do not overflow, and takes the remaining part from the
// rounded played part: 1 of 3 gives 33% played and 67% remaining.
std::string PercentText(int position, int length, bool remaining) {
    const auto played = static_cast<int>(std::int64_t{position} * 100 / length);
    return std::to_string(remaining ? 100 - played : played) + "%";
}

std::string ProgressToolTip(const std::string& nowPlaying, const std::string& percent,
                            bool remaining) {
    return nowPlaying + (remaining ? "  (Remaining " : "  (Played ") + percent + ")";
}

std::string ClockText(int ms) {
    const int seconds = ms < 0 ? 0 : ms / 1000;
    const int hours = seconds / 3600;
    // For 3725 seconds: 1 hour, 62 % 60 = 2 minutes and 5 seconds, so "1:02:05".
    const int minutes = seconds / 60 % 60;
    const auto twoDigits = [](int value) {
        return std::string(value < 10 ? "0" : "") + std::to_string(value);
    };
    if (hours == 0)
        return std::to_string(minutes) + ":" + twoDigits(seconds % 60);
    return std::to_string(hours) + ":" + twoDigits(minutes) + ":" + twoDigits(seconds % 60);
}

std::string ElapsedText(int position, int length) {
    const int elapsed = position < 0 ? 0 : position > length ? length : position;
    return ClockText(elapsed) + " / " + ClockText(length);
}
