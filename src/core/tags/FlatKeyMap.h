// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

// Values by a key of 64 bits that is never 0 (a row's address, a serial), in one array with
// open addressing: a look-up touches one place of memory, an insert allocates nothing once the
// array is big enough, which a list of 100,000 rows taking tags at once needs. Places found are
// valid until the next Put, Take or Reserve. Not for concurrent use.
template <typename TValue> class TFlatKeyMap {
public:
    // The value of key, or null.
    TValue* Find(std::uint64_t key) {
        if (FSize == 0)
            return nullptr;
        for (std::size_t at = Home(key);; at = (at + 1) & FMask) {
            TSlot& slot = FSlots[at];
            if (slot.Key == key)
                return &slot.Value;
            if (slot.Key == 0)
                return nullptr;
        }
    }
    const TValue* Find(std::uint64_t key) const {
        return const_cast<TFlatKeyMap*>(this)->Find(key);
    }
    // The value of key, made (value-initialised) when new; made says which.
    TValue& Put(std::uint64_t key, bool* made = nullptr) {
        Reserve(FSize + 1);
        std::size_t at = Home(key);
        while (FSlots[at].Key != 0 && FSlots[at].Key != key)
            at = (at + 1) & FMask;
        TSlot& slot = FSlots[at];
        if (made)
            *made = slot.Key == 0;
        if (slot.Key == 0) {
            slot.Key = key;
            slot.Value = TValue();
            ++FSize;
        }
        return slot.Value;
    }
    // Removes key; whether it was there.
    bool Take(std::uint64_t key) {
        if (FSize == 0)
            return false;
        std::size_t at = Home(key);
        while (FSlots[at].Key != key) {
            if (FSlots[at].Key == 0)
                return false;
            at = (at + 1) & FMask;
        }
        // Later keys of the same run move back into the hole, so no look-up stops short of them.
        std::size_t hole = at;
        for (std::size_t next = (hole + 1) & FMask; FSlots[next].Key != 0;
             next = (next + 1) & FMask) {
            const std::size_t home = Home(FSlots[next].Key);
            // Whether next's home lies cyclically outside (hole, next]: then it may fill the hole.
            if (((next - home) & FMask) >= ((next - hole) & FMask)) {
                FSlots[hole] = FSlots[next];
                hole = next;
            }
        }
        FSlots[hole].Key = 0;
        --FSize;
        return true;
    }
    // Room for count keys without growing again.
    void Reserve(std::size_t count) {
        // At most seven eighths full.
        if (count * 8 <= FSlots.size() * 7)
            return;
        std::vector<TSlot> old = std::move(FSlots);
        FSlots.assign(std::bit_ceil(std::max<std::size_t>(16, count + count / 7 + 1)), TSlot{});
        FMask = FSlots.size() - 1;
        FSize = 0;
        for (const TSlot& slot : old)
            if (slot.Key != 0)
                Put(slot.Key) = slot.Value;
    }
    void Clear() {
        std::vector<TSlot>().swap(FSlots);
        FMask = 0;
        FSize = 0;
    }
    std::size_t Size() const { return FSize; }
    // Calls visit(key, value) for every key, in no particular order.
    template <typename Visit> void ForEach(Visit visit) const {
        for (const TSlot& slot : FSlots)
            if (slot.Key != 0)
                visit(slot.Key, slot.Value);
    }

private:
    struct TSlot {
        std::uint64_t Key = 0;
        TValue Value{};
    };
    // Keys that differ in their low bits only (addresses of neighbours, serials in a row) spread
    // over the whole array.
    std::size_t Home(std::uint64_t key) const {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> 32) & FMask;
    }

    std::vector<TSlot> FSlots;
    std::size_t FMask = 0;
    std::size_t FSize = 0;
};
