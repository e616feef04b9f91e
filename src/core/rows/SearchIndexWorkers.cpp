// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rows/SearchIndexWorkers.h"

#include <system_error>

// Runs a job's numbered parts on the calling thread and on helpers that sleep between jobs. Run
// publishes the job under FLock; each thread then claims a part number under that lock and works
// with it released. Run returns once the finished count reaches the number of parts.
TSearchWorkers::TSearchWorkers(std::size_t helpers) {
    FHelpers.reserve(helpers);
    for (std::size_t i = 0; i < helpers; ++i) {
        try {
            FHelpers.emplace_back([this] { Help(); });
        } catch (const std::system_error&) {
            // Fewer threads only make the scans slower.
            break;
        }
    }
}

TSearchWorkers::~TSearchWorkers() {
    {
        // Without the lock, a helper that had just found FStop false could miss the wake and sleep
        // on, and join would hang.
        const std::lock_guard<std::mutex> lock(FLock);
        FStop = true;
    }
    FWake.notify_all();
    for (std::thread& helper : FHelpers)
        helper.join();
}

bool TSearchWorkers::DoOne(std::unique_lock<std::mutex>& lock) {
    if (!FWork || FNext >= FParts)
        return false;
    const std::size_t part = FNext++;
    // Stays valid while unlocked: Run cannot return before this part is counted in FFinished.
    const std::function<void(std::size_t)>& work = *FWork;
    lock.unlock();
    work(part);
    lock.lock();
    if (++FFinished == FParts)
        FDone.notify_all();
    return true;
}

void TSearchWorkers::Help() {
    std::unique_lock<std::mutex> lock(FLock);
    for (;;) {
        FWake.wait(lock, [this] { return FStop || (FWork && FNext < FParts); });
        if (FStop)
            return;
        while (DoOne(lock)) {
        }
    }
}

void TSearchWorkers::Run(std::size_t parts, const std::function<void(std::size_t)>& work) {
    if (parts == 0)
        return;
    std::unique_lock<std::mutex> lock(FLock);
    FWork = &work;
    FParts = parts;
    FNext = 0;
    FFinished = 0;
    if (parts > 1)
        FWake.notify_all();
    while (DoOne(lock)) {
    }
    // No part left to claim does not mean all are done: with 3 parts, FNext may be 3 while
    // FFinished is 2.
    FDone.wait(lock, [this] { return FFinished == FParts; });
    FWork = nullptr;
    FParts = 0;
    FNext = 0;
}
