// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fs/KindLookups.h"

#include <system_error>
#include <utility>

TKindLookups::TKindLookups(std::size_t threads, std::size_t mostWaiting)
    : FMostWaiting(mostWaiting), FThreadsWanted(threads) {}

TKindLookups::~TKindLookups() {
    Abandon();
    for (std::thread& thread : FThreads)
        thread.join();
}

void TKindLookups::LookUp(TKindChunk& chunk) {
    chunk.Kinds.clear();
    chunk.Kinds.reserve(chunk.Paths.size());
    for (const std::string& path : chunk.Paths)
        chunk.Kinds.push_back(FindEntryKind(path));
}

void TKindLookups::Put(TKindChunk chunk) {
    std::size_t waiting = 0;
    {
        std::unique_lock lock(FLock);
        FChanged.wait(lock, [this] {
            return FQuit || FClosed || FMostWaiting == 0 || FSlots.size() < FMostWaiting;
        });
        if (FQuit || FClosed)
            return;
        FSlots.push_back({std::move(chunk), TState::Queued});
        waiting = FSlots.size();
    }
    // Threads start with the first chunks that could use one, so a short list costs none.
    if (FThreads.size() < FThreadsWanted && FThreads.size() < waiting) {
        try {
            FThreads.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
            // No thread to be had: those there are, or Take itself, look the chunks up.
            FThreadsWanted = FThreads.size();
        }
    }
    FQueued.notify_one();
}

void TKindLookups::SetUnbounded() {
    {
        const std::lock_guard lock(FLock);
        FMostWaiting = 0;
    }
    FChanged.notify_all();
}

void TKindLookups::Close() {
    {
        const std::lock_guard lock(FLock);
        FClosed = true;
    }
    FChanged.notify_all();
}

void TKindLookups::Abandon() {
    {
        const std::lock_guard lock(FLock);
        FQuit = true;
        // Those under way are dropped as their threads end.
        while (!FSlots.empty() && FSlots.back().State == TState::Queued)
            FSlots.pop_back();
    }
    FQueued.notify_all();
    FChanged.notify_all();
}

bool TKindLookups::Ready() {
    const std::lock_guard lock(FLock);
    return !FQuit && !FSlots.empty() && FSlots.front().State == TState::Done;
}

std::size_t TKindLookups::Waiting() {
    const std::lock_guard lock(FLock);
    return FSlots.size();
}

std::optional<TKindChunk> TKindLookups::Take() {
    std::unique_lock lock(FLock);
    FChanged.wait(lock, [this] { return FQuit || FClosed || !FSlots.empty(); });
    if (FQuit || FSlots.empty())
        return std::nullopt;
    TSlot& front = FSlots.front();
    if (front.State == TState::Queued) {
        // Nobody has begun it: this thread looks it up rather than wait for one that will.
        front.State = TState::Busy;
        lock.unlock();
        LookUp(front.Chunk);
        lock.lock();
        front.State = TState::Done;
    }
    FChanged.wait(lock, [this] { return FQuit || FSlots.front().State == TState::Done; });
    if (FQuit)
        return std::nullopt;
    TKindChunk chunk = std::move(FSlots.front().Chunk);
    FSlots.pop_front();
    if (FNextQueued > 0)
        --FNextQueued;
    lock.unlock();
    FChanged.notify_all();
    return chunk;
}

void TKindLookups::Work() {
    std::unique_lock lock(FLock);
    for (;;) {
        if (FNextQueued > FSlots.size())
            FNextQueued = FSlots.size();
        while (FNextQueued < FSlots.size() && FSlots[FNextQueued].State != TState::Queued)
            ++FNextQueued;
        if (FQuit)
            return;
        if (FNextQueued == FSlots.size()) {
            FQueued.wait(lock);
            continue;
        }
        // A deque keeps its elements in place as others come and go at its ends; this one
        // leaves only once it is done.
        TSlot& slot = FSlots[FNextQueued++];
        slot.State = TState::Busy;
        lock.unlock();
        LookUp(slot.Chunk);
        lock.lock();
        slot.State = TState::Done;
        FChanged.notify_all();
    }
}
