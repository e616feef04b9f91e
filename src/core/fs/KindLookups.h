// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/fs/FindFile.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// A run of paths whose kinds are looked up together, with texts of the caller's that go along.
struct TKindChunk {
    std::vector<std::string> Paths;
    // The caller's, one a path or none at all; never read nor changed by the look-ups.
    std::vector<std::string> Captions;
    // One a path, FindEntryKind's answer for it, once the chunk is handed back.
    std::vector<TEntryKind> Kinds;
};

// Looks up the kinds of paths (FindEntryKind) on a few threads of its own, a chunk at a time,
// and hands the chunks back in the order they were given, so that a caller keeps its entries'
// order while the look-ups, which wait on the file system, overlap one another and the caller's
// own work. Without a thread to be had, a chunk is looked up as it is taken. One thread puts
// chunks and one takes them, the same one or another.
class TKindLookups {
public:
    // How many threads a look-up of many paths uses: enough to keep a disk's queue or the
    // kernel's caches busy, few enough not to crowd the rest of the machine.
    static constexpr std::size_t DefaultThreads = 4;

    // mostWaiting: how many chunks put and not taken Put lets wait before it waits itself (0:
    // any number).
    explicit TKindLookups(std::size_t threads = DefaultThreads, std::size_t mostWaiting = 0);
    // Drops the chunks not begun and waits for those under way.
    ~TKindLookups();
    TKindLookups(const TKindLookups&) = delete;
    TKindLookups& operator=(const TKindLookups&) = delete;

    // Queues a chunk to be looked up after those before it; its Kinds are replaced. Waits while
    // mostWaiting chunks wait to be taken. Does nothing after Close or Abandon.
    void Put(TKindChunk chunk);
    // Put waits for no taker from now on: for a putter that takes too, once it is done.
    void SetUnbounded();
    // No chunk follows: Take gives nothing once those put are taken.
    void Close();
    // Nothing more is wanted: the chunks waiting are dropped, Put and Take return at once.
    void Abandon();
    // Whether the oldest chunk not taken has its kinds: Take would not wait for a look-up.
    bool Ready();
    // The oldest chunk not taken, its kinds there, waiting for it and for them; nothing once
    // the look-ups are closed and every chunk was taken, or abandoned.
    std::optional<TKindChunk> Take();
    // Chunks put and not taken.
    std::size_t Waiting();

private:
    enum class TState { Queued, Busy, Done };
    struct TSlot {
        TKindChunk Chunk;
        TState State = TState::Queued;
    };

    void Work();
    static void LookUp(TKindChunk& chunk);

    std::size_t FMostWaiting;
    std::size_t FThreadsWanted;
    // Started by Put, ended by the destructor.
    std::vector<std::thread> FThreads;
    std::mutex FLock;
    std::condition_variable FQueued;
    // A chunk was looked up or taken, or the look-ups closed or abandoned.
    std::condition_variable FChanged;
    // Chunks in the order they were put; one is taken from the front only once it is done.
    std::deque<TSlot> FSlots;
    // Of FSlots, where the first chunk no thread has begun may be.
    std::size_t FNextQueued = 0;
    bool FClosed = false;
    bool FQuit = false;
};
