// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define KESTROVA_POISON(at, size) ASAN_POISON_MEMORY_REGION(at, size)
#define KESTROVA_UNPOISON(at, size) ASAN_UNPOISON_MEMORY_REGION(at, size)
#else
#define KESTROVA_POISON(at, size) ((void)(at), (void)(size))
#define KESTROVA_UNPOISON(at, size) ((void)(at), (void)(size))
#endif

// Storage for many objects of one type, cut from slabs that grow as the pool does. Objects made
// one after the other lie one after the other in memory, so a walk over a million of them streams
// through memory instead of jumping across the heap, and none pays a heap block's header. Slots
// are raw: the caller constructs and destroys the objects in them. Not thread-safe; a slot's
// memory may be handed to another thread while the pool does not know of it (see TChain).
template <typename T> class TSlabPool {
    union TSlot {
        TSlot* Next;
        alignas(T) std::byte Bytes[sizeof(T)];
    };

public:
    using TSlabs = std::vector<std::unique_ptr<TSlot[]>>;

    // Slots linked through their first word, so that another thread can gather slots whose
    // objects it destroyed and the pool takes them back in O(1).
    struct TChain {
        TSlot* First = nullptr;
        TSlot* Last = nullptr;
        // Adds the slot of an object already destroyed.
        void Link(void* slot) {
            auto* added = static_cast<TSlot*>(slot);
            added->Next = First;
            First = added;
            if (!Last)
                Last = added;
            KESTROVA_POISON(added, sizeof(TSlot));
        }
    };

    // Storage for one T: a slot given back before, else the next one of the newest slab.
    void* Take() {
        if (TSlot* slot = FFree) {
            KESTROVA_UNPOISON(slot, sizeof(TSlot));
            FFree = slot->Next;
            return slot;
        }
        if (FSlabs.empty() || FUsed == FSlabSize) {
            // Small lists stay small; long ones get slabs big enough to cost nothing per row.
            FSlabSize = std::min<std::size_t>(
                std::size_t{64} << std::min<std::size_t>(FSlabs.size(), 10), MaxSlab);
            FSlabs.push_back(std::unique_ptr<TSlot[]>(new TSlot[FSlabSize]));
            FUsed = 0;
        }
        return &FSlabs.back()[FUsed++];
    }

    // The slot of an object already destroyed, for reuse.
    void Give(void* slot) {
        auto* given = static_cast<TSlot*>(slot);
        given->Next = FFree;
        FFree = given;
        KESTROVA_POISON(given, sizeof(TSlot));
    }

    // Slots gathered elsewhere, taken back at once; the chain must come from this pool's slabs.
    void Give(const TChain& chain) {
        if (!chain.First)
            return;
        KESTROVA_UNPOISON(chain.Last, sizeof(TSlot));
        chain.Last->Next = FFree;
        KESTROVA_POISON(chain.Last, sizeof(TSlot));
        FFree = chain.First;
    }

    // Every slab, for a caller that destroys whatever still lives in them; the pool starts anew.
    TSlabs Release() {
        FFree = nullptr;
        FUsed = 0;
        FSlabSize = 0;
        TSlabs slabs;
        slabs.swap(FSlabs);
        return slabs;
    }

private:
    static constexpr std::size_t MaxSlab = 16384;
    TSlabs FSlabs;
    std::size_t FSlabSize = 0;
    std::size_t FUsed = 0;
    TSlot* FFree = nullptr;
};
