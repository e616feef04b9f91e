/*
 * Works out how far an entry has played as a whole percentage and puts it into the tooltip's
 * wording.
 */
#include "playback/Progress.h"

#include <cstdint>

std::string PercentText(int position, int length, bool remaining) {
    // Widened to 64 bits because position * 100 overflows an int above about 21 million.
    const auto played = static_cast<int>(std::int64_t{position} * 100 / length);
    return std::to_string(remaining ? 100 - played : played) + "%";
}

std::string ProgressToolTip(const std::string& nowPlaying, const std::string& percent,
                            bool remaining) {
    return nowPlaying + (remaining ? "  (Remaining " : "  (Played ") + percent + ")";
}
