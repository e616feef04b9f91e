#pragma once

#include <cstdint>
#include <random>

// Uniform draws of playlist rows for shuffled play. Each draw is over the whole playlist and
// rows that were already played are drawn again and rejected, so every row still to be played
// is equally likely whatever the order of the rows.
class TShuffleDraw {
public:
    void Reseed(std::uint32_t seed) { FRandom.seed(seed); }

    // Draws indices below count until eligible(index) holds, and returns that index. count must
    // be positive and at least one index eligible, or this never returns.
    template <typename Eligible> int Draw(int count, Eligible eligible) {
        std::uniform_int_distribution<int> row(0, count - 1);
        int index = row(FRandom);
        while (!eligible(index))
            index = row(FRandom);
        return index;
    }

private:
    std::mt19937 FRandom;
};
