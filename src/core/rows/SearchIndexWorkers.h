// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Threads kept for a search's long scans, so that a keystroke pays no thread's start. A scan is
// cut into parts that the calling thread and the helpers take in turn: a helper the machine is
// slow to wake leaves its share to the others, and the caller never waits for a helper that has
// not begun. One caller at a time.
class TSearchWorkers {
public:
    // Starts helpers threads beside the caller's (none when the system gives none).
    explicit TSearchWorkers(std::size_t helpers);
    // Stops and joins the helpers; no Run may be under way.
    ~TSearchWorkers();
    TSearchWorkers(const TSearchWorkers&) = delete;
    TSearchWorkers& operator=(const TSearchWorkers&) = delete;

    // Calls work(part) once for every part below parts, on this thread and on the helpers, and
    // returns when each call has returned. work must not throw and must not call Run.
    void Run(std::size_t parts, const std::function<void(std::size_t)>& work);
    // How many threads may share a scan, the caller's included.
    std::size_t Threads() const { return FHelpers.size() + 1; }

private:
    void Help();
    // Takes and does one part of the job under way; false when none is left. Holds lock on
    // return.
    bool DoOne(std::unique_lock<std::mutex>& lock);

    std::mutex FLock;
    std::condition_variable FWake;
    std::condition_variable FDone;
    const std::function<void(std::size_t)>* FWork = nullptr;
    std::size_t FParts = 0;
    std::size_t FNext = 0;
    std::size_t FFinished = 0;
    bool FStop = false;
    std::vector<std::thread> FHelpers;
};
