// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/tags/FlatKeyMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_map>

// Every mix of puts and takes leaves the map holding exactly what a plain map holds: keys that
// share a home place, runs that wrap around the array's end, and holes that later keys of a run
// must move into.
TEST(FlatKeyMap, HoldsWhatAPlainMapHoldsThroughPutsAndTakes) {
    struct TCase {
        const char* Name;
        std::uint64_t Spread;
        int Steps;
    };
    for (const TCase& c :
         {TCase{"few keys, many repeats", 40, 20'000}, TCase{"neighbouring keys", 5'000, 50'000},
          TCase{"addresses", std::uint64_t{1} << 40, 50'000}}) {
        std::mt19937_64 random(7);
        TFlatKeyMap<std::uint64_t> map;
        std::unordered_map<std::uint64_t, std::uint64_t> plain;
        for (int step = 0; step < c.Steps; ++step) {
            const std::uint64_t key = 1 + random() % c.Spread * (c.Spread > 10'000 ? 8 : 1);
            if (random() % 3 == 0) {
                EXPECT_EQ(map.Take(key), plain.erase(key) == 1) << c.Name;
            } else {
                bool made = false;
                map.Put(key, &made) = key * 3 + 1;
                EXPECT_EQ(made, !plain.contains(key)) << c.Name;
                plain[key] = key * 3 + 1;
            }
            ASSERT_EQ(map.Size(), plain.size()) << c.Name;
        }
        for (const auto& [key, value] : plain) {
            const std::uint64_t* found = map.Find(key);
            ASSERT_TRUE(found) << c.Name << " " << key;
            EXPECT_EQ(*found, value) << c.Name;
        }
        std::size_t visited = 0;
        map.ForEach([&](std::uint64_t key, std::uint64_t value) {
            ++visited;
            EXPECT_EQ(plain.at(key), value) << c.Name;
        });
        EXPECT_EQ(visited, plain.size()) << c.Name;
        for (std::uint64_t key = 1; key < 200; ++key)
            EXPECT_EQ(map.Find(key) != nullptr, plain.contains(key)) << c.Name << " " << key;
        map.Clear();
        EXPECT_EQ(map.Size(), 0u);
        EXPECT_FALSE(map.Find(plain.empty() ? 1 : plain.begin()->first));
    }
}
