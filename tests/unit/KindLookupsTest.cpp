// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fs/KindLookups.h"
#include "support/TempTree.h"
#include "support/ThreadRefusal.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Chunks of every kind of path, many more than there are threads, come back in the order they
// were put, each path with the kind FindEntryKind gives it and the caller's captions untouched,
// whether threads look them up, the one taking does, or both.
TEST(KindLookups, HandsEveryChunkBackInOrderWithTheKindsOfItsPaths) {
    TTempTree disk;
    const std::string song = disk.File("song.mp3");
    const std::string album = disk.Folder("album");
    const std::string missing = disk.Path("missing.mp3");
    const std::string paths[] = {song, album, missing, album + "/", song + "/x"};
    const TEntryKind kinds[] = {TEntryKind::Other, TEntryKind::Folder, TEntryKind::Missing,
                                TEntryKind::Folder, TEntryKind::Missing};
    // The last: four wanted, none to be had.
    for (const std::size_t threads : {0u, 1u, 4u, 5u}) {
        std::optional<TThreadRefusal> refusal;
        if (threads == 5)
            refusal.emplace();
        TKindLookups lookups(threads == 5 ? 4 : threads);
        constexpr int Chunks = 40;
        int taken = 0;
        const auto check = [&](const TKindChunk& chunk) {
            ASSERT_EQ(chunk.Kinds.size(), chunk.Paths.size());
            ASSERT_EQ(chunk.Captions.size(), 1u);
            EXPECT_EQ(chunk.Captions[0], "chunk " + std::to_string(taken)) << threads;
            for (std::size_t i = 0; i < chunk.Paths.size(); ++i) {
                EXPECT_EQ(chunk.Paths[i], paths[(std::size_t(taken) + i) % 5]) << threads;
                EXPECT_EQ(chunk.Kinds[i], kinds[(std::size_t(taken) + i) % 5])
                    << threads << ' ' << chunk.Paths[i];
            }
            ++taken;
        };
        for (int c = 0; c < Chunks; ++c) {
            TKindChunk chunk;
            chunk.Captions.push_back("chunk " + std::to_string(c));
            for (int i = 0; i < 50 + c; ++i)
                chunk.Paths.push_back(paths[std::size_t(c + i) % 5]);
            lookups.Put(std::move(chunk));
            // Every third chunk taken at once, so takes and puts interleave.
            if (c % 3 == 0)
                check(*lookups.Take());
        }
        EXPECT_EQ(lookups.Waiting(), std::size_t(Chunks - taken));
        lookups.Close();
        while (std::optional<TKindChunk> chunk = lookups.Take())
            check(*chunk);
        EXPECT_EQ(taken, Chunks) << threads;
        EXPECT_FALSE(lookups.Ready());
        EXPECT_EQ(lookups.Waiting(), 0u);
        if (refusal) {
            EXPECT_GT(refusal->Refused(), 0);
        }
    }
}

// One thread puts while another takes, the putter held back while enough chunks wait: every
// chunk comes, in order, and an abandon frees a putter that waits.
TEST(KindLookups, APutterOnAThreadOfItsOwnIsHeldBackAndFreed) {
    TTempTree disk;
    const std::string song = disk.File("song.mp3");
    {
        TKindLookups lookups(2, 3);
        std::thread putter([&] {
            for (int c = 0; c < 60; ++c)
                lookups.Put({{song}, {std::to_string(c)}, {}});
            lookups.Close();
        });
        int taken = 0;
        while (std::optional<TKindChunk> chunk = lookups.Take()) {
            EXPECT_LE(lookups.Waiting(), 3u);
            EXPECT_EQ(chunk->Captions, std::vector<std::string>{std::to_string(taken)});
            EXPECT_EQ(chunk->Kinds, std::vector<TEntryKind>{TEntryKind::Other});
            ++taken;
        }
        putter.join();
        EXPECT_EQ(taken, 60);
    }
    TKindLookups lookups(1, 2);
    std::thread putter([&] {
        for (int c = 0; c < 10; ++c)
            lookups.Put({{song}, {}, {}});
    });
    ASSERT_TRUE(lookups.Take());
    lookups.Abandon();
    putter.join();
    EXPECT_FALSE(lookups.Take()) << "nothing after an abandon";
}

// Chunks left when the look-ups go are dropped without waiting for them all.
TEST(KindLookups, GoesWithChunksNotTaken) {
    TTempTree disk;
    const std::string song = disk.File("song.mp3");
    TKindLookups lookups;
    for (int c = 0; c < 100; ++c)
        lookups.Put({std::vector<std::string>(100, song), {}, {}});
    const std::optional<TKindChunk> first = lookups.Take();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Kinds, std::vector<TEntryKind>(100, TEntryKind::Other));
}

} // namespace
