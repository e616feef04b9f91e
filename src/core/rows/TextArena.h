// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/rows/SlabPool.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

// Storage for the texts of many rows: blocks of a few dozen bytes cut one after the other from
// large chunks, so that a text pays neither a heap block's header nor its rounding, and a block
// given back is taken again by the next text of its size. Blocks over MaxPooled bytes are the
// heap's own. Not thread-safe; blocks may be gathered by another thread (TChain) while the arena
// does not know of them, as TSlabPool's slots are.
class TTextArena {
public:
    // Sizes are kept in steps of Grain bytes; a free block holds the link to the next in its
    // first MinBlock bytes.
    static constexpr std::size_t Grain = 4;
    static constexpr std::size_t MinBlock = sizeof(char*);
    static constexpr std::size_t MaxPooled = 512;
    static constexpr std::size_t Classes = MaxPooled / Grain + 1;
    using TChunks = std::vector<std::unique_ptr<char[]>>;

    // The bytes a block asked for with size bytes takes.
    static constexpr std::size_t Rounded(std::size_t size) {
        return std::max(MinBlock, (size + Grain - 1) / Grain * Grain);
    }
    // Whether such a block comes from the chunks (else from the heap).
    static constexpr bool Pooled(std::size_t size) { return Rounded(size) <= MaxPooled; }

    // Blocks of their sizes linked through their first bytes, so that another thread can gather
    // blocks it gave up and the arena takes them back in one step per size. A block of the heap
    // goes back to the heap at once.
    struct TChain {
        std::array<char*, Classes> First{};
        std::array<char*, Classes> Last{};
        void Link(char* block, std::size_t size) {
            if (!Pooled(size)) {
                delete[] block;
                return;
            }
            const std::size_t kind = Rounded(size) / Grain;
            std::memcpy(block, &First[kind], sizeof(char*));
            First[kind] = block;
            if (!Last[kind])
                Last[kind] = block;
            KESTROVA_POISON(block, Rounded(size));
        }
    };

    TTextArena() = default;
    TTextArena(const TTextArena&) = delete;
    TTextArena& operator=(const TTextArena&) = delete;

    // A block of size bytes (above 0): one given back before, else the next bytes of the newest
    // chunk, else the heap's.
    char* Take(std::size_t size) {
        if (!Pooled(size))
            return new char[size];
        const std::size_t rounded = Rounded(size);
        char*& free = FFree[rounded / Grain];
        if (char* block = free) {
            KESTROVA_UNPOISON(block, rounded);
            std::memcpy(&free, block, sizeof(char*));
            return block;
        }
        if (FLeft < rounded) {
            // What is left of the chunk serves a smaller text later instead of being lost.
            if (FLeft >= MinBlock)
                Give(FNext, FLeft);
            // Small lists stay small; long ones get chunks big enough to cost nothing per text.
            FChunkSize = std::min(FChunkSize == 0 ? MinChunk : FChunkSize * 2, MaxChunk);
            FChunks.push_back(std::unique_ptr<char[]>(new char[FChunkSize]));
            FNext = FChunks.back().get();
            FLeft = FChunkSize;
            FReserved += FChunkSize;
        }
        char* block = FNext;
        FNext += rounded;
        FLeft -= rounded;
        return block;
    }

    // A block Take gave for size bytes, for reuse.
    void Give(char* block, std::size_t size) {
        if (!Pooled(size)) {
            delete[] block;
            return;
        }
        const std::size_t rounded = Rounded(size);
        char*& free = FFree[rounded / Grain];
        std::memcpy(block, &free, sizeof(char*));
        free = block;
        KESTROVA_POISON(block, rounded);
    }

    // Blocks gathered elsewhere, taken back at once; the chain must come from this arena.
    void Give(const TChain& chain) {
        for (std::size_t kind = 0; kind < Classes; ++kind) {
            if (!chain.First[kind])
                continue;
            KESTROVA_UNPOISON(chain.Last[kind], kind * Grain);
            std::memcpy(chain.Last[kind], &FFree[kind], sizeof(char*));
            KESTROVA_POISON(chain.Last[kind], kind * Grain);
            FFree[kind] = chain.First[kind];
        }
    }

    // Every chunk, for a caller whose texts in them are all given up; the arena starts anew.
    // Blocks of the heap are not among them.
    TChunks Release() {
        FFree.fill(nullptr);
        FNext = nullptr;
        FLeft = 0;
        FChunkSize = 0;
        FReserved = 0;
        TChunks chunks;
        chunks.swap(FChunks);
        return chunks;
    }

    // The bytes of the chunks held, used or not.
    std::size_t Reserved() const { return FReserved; }

private:
    static constexpr std::size_t MinChunk = 4096;
    static constexpr std::size_t MaxChunk = 256 * 1024;
    TChunks FChunks;
    std::array<char*, Classes> FFree{};
    char* FNext = nullptr;
    std::size_t FLeft = 0;
    std::size_t FChunkSize = 0;
    std::size_t FReserved = 0;
};
