// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fs/FolderWalkAhead.h"

#include <system_error>
#include <utility>

TFolderWalkAhead::TFolderWalkAhead(std::string folder) : FFolder(std::move(folder)) {
    try {
        FThread = std::thread([this] { Walk(); });
        FStarted = true;
    } catch (const std::system_error&) {
        // No thread to be had: the first Next walks.
    }
}

// Stop has to come before the join: a walk waiting in handOver for room would otherwise never
// wake, and the join would never return.
TFolderWalkAhead::~TFolderWalkAhead() {
    Stop();
    if (FThread.joinable())
        FThread.join();
}

void TFolderWalkAhead::Stop() {
    {
        const std::lock_guard lock(FLock);
        FStop = true;
        FBatches.clear();
    }
    FChanged.notify_all();
}

void TFolderWalkAhead::Walk() {
    // This thread is the read-ahead: the rows are made on another.
    TFolderWalk walk(FInline ? TFolderWalk::TListings::ReadAhead : TFolderWalk::TListings::OnEntry);
    std::vector<TWalkMet> batch;
    batch.reserve(BatchSize);
    // Hands the batch over, waiting while enough wait; false once the owner stopped.
    const auto handOver = [this, &batch] {
        std::unique_lock lock(FLock);
        // Up to 16 batches of 512, or 8192 entries, wait here before the walk pauses. An inline
        // walk must not pause, since the thread that would take the batches is the one walking.
        FChanged.wait(lock, [this] { return FStop || FInline || FBatches.size() < MostWaiting; });
        if (FStop)
            return false;
        FBatches.push_back(std::exchange(batch, {}));
        batch.reserve(BatchSize);
        lock.unlock();
        FChanged.notify_all();
        return true;
    };
    const TWalkEnd end = walk.Run(FFolder, [&](const std::string& path, TWalkEntry entry) {
        batch.push_back({path, entry, walk.Skips()});
        if (batch.size() == BatchSize && !handOver())
            return TWalkStep::Stop;
        return TWalkStep::Continue;
    });
    // Hands over the last, partly filled batch: 1200 entries come as 512, 512 and 176. After a
    // Stop the batch may still hold entries, and handOver then returns false at once.
    if (!batch.empty())
        handOver();
    {
        // The results are set in the same locked step as FOver, so an owner that sees the walk
        // over sees them complete.
        const std::lock_guard lock(FLock);
        FEnd = end;
        FSkips = walk.Skips();
        FOver = true;
    }
    FChanged.notify_all();
}

bool TFolderWalkAhead::Next(std::vector<TWalkMet>& batch) {
    batch.clear();
    if (!FStarted) {
        FStarted = true;
        FInline = true;
        Walk();
    }
    std::unique_lock lock(FLock);
    FChanged.wait(lock, [this] { return FStop || FOver || !FBatches.empty(); });
    // FOver alone does not end the giving: batches still waiting when the walk finished are handed
    // out first.
    if (FStop || FBatches.empty())
        return false;
    batch = std::move(FBatches.front());
    FBatches.pop_front();
    lock.unlock();
    FChanged.notify_all();
    return true;
}
