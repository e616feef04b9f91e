// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <random>

// Uniform draws of playlist rows for shuffled play: one draw among the rows still to be played,
// so each of them is equally likely whatever the order of the rows and however few are left.
class TShuffleDraw {
public:
    void Reseed(std::uint32_t seed) { FRandom.seed(seed); }

    // A rank drawn uniformly below count, which must be positive.
    int Pick(int count) {
        std::uniform_int_distribution<int> rank(0, count - 1);
        return rank(FRandom);
    }

private:
    std::mt19937 FRandom;
};
