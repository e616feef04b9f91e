// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/tags/TagCache.h"
#include "platform/tags/TagReader.h"

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// One file to read, named by a number of the caller's choosing.
struct TTagJob {
    std::uint64_t Id = 0;
    std::string Path;
};

// What reading a job's file gave: its tags, or nothing when it could not be read.
struct TTagResult {
    std::uint64_t Id = 0;
    std::optional<TTagText> Tags;
};

// Reads files' tags on worker threads, in the order it is given them, through the cache first:
// a file whose path, size and time the cache knows is not read again, one that changed is. The
// thread that made the scanner takes the results in batches (Take) when told they wait. A second
// after the queue is done the cache is saved and let go of, so a finished scan holds no memory
// for it.
// Everything but the workers runs on the thread that made the scanner.
class TTagScanner : public QObject {
    Q_OBJECT
public:
    // read reads one file; cache may be null (nothing kept between runs); workers is at least 1.
    TTagScanner(TTagReadFunction read, std::shared_ptr<TTagCache> cache, int workers,
                QObject* parent = nullptr);
    // Waits for the reads under way (not the queue) and saves the cache.
    ~TTagScanner() override;

    // How many workers suit this machine: all its cores but one (at most 16). They read at a low
    // priority, so a core the window or the sound wants is theirs at once.
    static int DefaultWorkers();
    int Workers() const { return static_cast<int>(FThreads.size()); }

    // Replaces the jobs not yet begun with these, read first to last.
    void Scan(std::vector<TTagJob> jobs);
    // Adds jobs after those queued.
    void Append(std::vector<TTagJob> jobs);
    // Puts one job before all others.
    void ScanFirst(TTagJob job);
    // Drops every job not yet begun; results of reads under way still come.
    void Cancel();
    // Up to most of the results that wait, in the order they were finished. Never waits for a
    // worker.
    std::vector<TTagResult> Take(std::size_t most);
    // Gives results taken and used back, so that the workers, not this thread, free what they
    // made (a thread freeing another's memory can wait for it, as long as it is off its core).
    void Recycle(std::vector<TTagResult> used);
    // Whether nothing is queued, being read, or waiting to be taken. Never waits for a worker.
    bool Idle() const;

Q_SIGNALS:
    // Results wait to be taken; raised once until the next Take.
    void ResultsWaiting();

private:
    // Results on their way from a worker to the taker, and the jobs they were for: the jobs'
    // texts go back to the thread that made them, the results' to the workers (Recycle).
    struct TBatch {
        std::vector<TTagResult> Results;
        std::vector<TTagJob> Jobs;
        TBatch* Next = nullptr;
    };
    static void Push(std::atomic<TBatch*>& stack, TBatch* batch);
    static void DeleteAll(TBatch* batch);
    void Work();
    // Hands a worker's finished results over.
    void HandOver(TBatch*& batch);
    // Keeps an emptied batch for the workers, unless enough are kept.
    void KeepSpare(TBatch* batch);
    // Moves what the workers handed over to FTaken.
    void Collect();
    // Puts what Scan, Append, ScanFirst and Cancel asked for into the queue, unless a worker
    // holds the lock: then soon.
    void Flush();

    const TTagReadFunction FRead;
    const std::shared_ptr<TTagCache> FCache;
    mutable std::mutex FMutex;
    std::condition_variable FWake;
    std::deque<TTagJob> FQueue;
    int FBusy = 0;
    // Jobs given and neither dropped nor collected as results.
    std::atomic<std::int64_t> FUnfinished = 0;
    // Handed over by the workers, newest first; emptied batches for the workers to use again.
    std::atomic<TBatch*> FDone = nullptr;
    std::atomic<TBatch*> FSpare = nullptr;
    std::atomic<int> FSpareCount = 0;
    // Results collected and not yet taken (the taker's thread only).
    std::deque<TTagResult> FTaken;
    // What was asked for and not yet put into the queue (the taker's thread only): the queue
    // replaced first, these jobs after it, these put first (the last asked for first).
    bool FInReplace = false;
    std::vector<TTagJob> FInJobs;
    std::vector<TTagJob> FInFirst;
    bool FFlushDue = false;
    // The job at the front of the queue was put there by ScanFirst.
    bool FFrontUrgent = false;
    // Grow when the queue is replaced or dropped (FReplaced), or a job is put first (FChanged
    // too): a worker stops going through the jobs it took.
    std::uint64_t FReplaced = 0;
    std::atomic<std::uint64_t> FChanged = 0;
    std::atomic<bool> FSignalled = false;
    bool FStopping = false;
    // The queue ran dry with the cache held: it is let go of unless jobs come soon.
    bool FReleaseDue = false;
    std::atomic_flag FPreloading;
    std::vector<std::thread> FThreads;
};
