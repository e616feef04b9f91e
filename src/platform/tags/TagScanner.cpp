// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/tags/TagScanner.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <system_error>
#include <utility>

namespace {
// How long the cache is kept after the last job, so a queue refilled at once finds it read.
constexpr std::chrono::milliseconds CacheKeepTime{1000};
// Results a worker hands over at once, unless its queue ran dry first.
constexpr std::size_t ResultsAtOnce = 64;
// Jobs a worker takes at once at most: the workers and the planner meet at the lock once a
// handful, not once a file.
constexpr std::size_t JobsAtOnce = 64;
} // namespace

TTagScanner::TTagScanner(TTagReadFunction read, std::shared_ptr<TTagCache> cache, int workers,
                         QObject* parent)
    : QObject(parent), FRead(std::move(read)), FCache(std::move(cache)) {
    for (int i = 0; i < std::max(1, workers); ++i) {
        try {
            FThreads.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
            break;
        }
    }
}

TTagScanner::~TTagScanner() {
    {
        const std::lock_guard lock(FMutex);
        FStopping = true;
        FQueue.clear();
        // Workers stop going through the jobs they took.
        ++FChanged;
    }
    FWake.notify_all();
    for (std::thread& thread : FThreads)
        thread.join();
    DeleteAll(FDone.exchange(nullptr));
    DeleteAll(FSpare.exchange(nullptr));
    if (FCache)
        FCache->Save();
}

void TTagScanner::Push(std::atomic<TBatch*>& stack, TBatch* batch) {
    batch->Next = stack.load(std::memory_order_relaxed);
    while (!stack.compare_exchange_weak(batch->Next, batch, std::memory_order_release,
                                        std::memory_order_relaxed)) {
    }
}

void TTagScanner::DeleteAll(TBatch* batch) {
    while (batch)
        delete std::exchange(batch, batch->Next);
}

int TTagScanner::DefaultWorkers() {
    const unsigned cores = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp<unsigned>(cores > 1 ? cores - 1 : 1, 1, 16));
}

void TTagScanner::Scan(std::vector<TTagJob> jobs) {
    FInReplace = true;
    FInJobs = std::move(jobs);
    FInFirst.clear();
    Flush();
}

void TTagScanner::Append(std::vector<TTagJob> jobs) {
    FInJobs.insert(FInJobs.end(), std::make_move_iterator(jobs.begin()),
                   std::make_move_iterator(jobs.end()));
    Flush();
}

void TTagScanner::ScanFirst(TTagJob job) {
    FInFirst.push_back(std::move(job));
    Flush();
}

void TTagScanner::Cancel() {
    FInReplace = true;
    FInJobs.clear();
    FInFirst.clear();
    Flush();
}

void TTagScanner::Flush() {
    if (!FInReplace && FInJobs.empty() && FInFirst.empty())
        return;
    // A worker may be off its core while it holds the lock: this thread then tries again soon
    // rather than waiting for it (with no event loop to come back to, it waits).
    std::unique_lock lock(FMutex, std::try_to_lock);
    if (!lock.owns_lock()) {
        if (QCoreApplication::instance()) {
            if (!FFlushDue) {
                FFlushDue = true;
                QTimer::singleShot(1, this, [this] {
                    FFlushDue = false;
                    Flush();
                });
            }
            return;
        }
        lock.lock();
    }
    if (FInReplace) {
        FUnfinished -= static_cast<std::int64_t>(FQueue.size());
        FQueue.clear();
        FFrontUrgent = false;
        ++FReplaced;
        ++FChanged;
    }
    FUnfinished += static_cast<std::int64_t>(FInJobs.size() + FInFirst.size());
    FQueue.insert(FQueue.end(), std::make_move_iterator(FInJobs.begin()),
                  std::make_move_iterator(FInJobs.end()));
    for (TTagJob& job : FInFirst) {
        FQueue.push_front(std::move(job));
        FFrontUrgent = true;
        ++FChanged;
    }
    FInReplace = false;
    FInJobs.clear();
    FInFirst.clear();
    lock.unlock();
    FWake.notify_all();
}

void TTagScanner::Collect() {
    // Newest first as handed over: turned round, they come in the order they were finished.
    TBatch* newest = FDone.exchange(nullptr, std::memory_order_acquire);
    TBatch* oldest = nullptr;
    while (newest)
        oldest = std::exchange(newest, std::exchange(newest->Next, oldest));
    while (oldest) {
        TBatch* batch = std::exchange(oldest, oldest->Next);
        FTaken.insert(FTaken.end(), std::make_move_iterator(batch->Results.begin()),
                      std::make_move_iterator(batch->Results.end()));
        FUnfinished -= static_cast<std::int64_t>(batch->Results.size());
        batch->Results.clear();
        // The jobs' texts were made on this thread: freed here.
        batch->Jobs.clear();
        KeepSpare(batch);
    }
}

std::vector<TTagResult> TTagScanner::Take(std::size_t most) {
    Flush();
    FSignalled = false;
    Collect();
    // Once everything asked for came, the batches kept for the workers go: a finished scan holds
    // nothing, and no worker is busy to be held up by their freeing.
    if (FUnfinished.load() == 0) {
        TBatch* spares = FSpare.exchange(nullptr, std::memory_order_acquire);
        for (const TBatch* counted = spares; counted; counted = counted->Next)
            --FSpareCount;
        DeleteAll(spares);
    }
    const std::size_t count = std::min(most, FTaken.size());
    std::vector<TTagResult> taken(
        std::make_move_iterator(FTaken.begin()),
        std::make_move_iterator(FTaken.begin() + static_cast<std::ptrdiff_t>(count)));
    FTaken.erase(FTaken.begin(), FTaken.begin() + static_cast<std::ptrdiff_t>(count));
    return taken;
}

void TTagScanner::Recycle(std::vector<TTagResult> used) {
    if (used.empty())
        return;
    auto* batch = new TBatch;
    batch->Results = std::move(used);
    KeepSpare(batch);
}

void TTagScanner::KeepSpare(TBatch* batch) {
    // A few for each worker; more would only hold memory.
    if (FSpareCount.load() >= static_cast<int>(2 * FThreads.size() + 4)) {
        delete batch;
        return;
    }
    ++FSpareCount;
    Push(FSpare, batch);
}

bool TTagScanner::Idle() const {
    return FUnfinished.load() == 0 && FTaken.empty() && !FInReplace && FInJobs.empty() &&
           FInFirst.empty();
}

void TTagScanner::HandOver(TBatch*& batch) {
    if (!batch || batch->Results.empty())
        return;
    Push(FDone, std::exchange(batch, nullptr));
    if (!FSignalled.exchange(true))
        QMetaObject::invokeMethod(
            this, [this] { Q_EMIT ResultsWaiting(); }, Qt::QueuedConnection);
}

void TTagScanner::Work() {
    // Reading is background work: the window's thread goes first whenever both want a core.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
    // The cache is read while the first rows are still coming, not when their tags are asked for.
    if (FCache && !FPreloading.test_and_set())
        FCache->Preload();
    // The jobs this worker took; the batch it fills, and emptied ones to fill next. Whenever it
    // lets go of the lock with results in its batch, it counts as busy.
    std::vector<TTagJob> taken;
    taken.reserve(JobsAtOnce);
    // What the jobs taken read, for the cache, kept there at once after them.
    std::vector<std::pair<TTagFileKey, TTagText>> toKeep;
    TBatch* batch = nullptr;
    TBatch* spares = nullptr;
    const auto fill = [&]() -> TBatch& {
        if (!batch) {
            if (!spares) {
                spares = FSpare.exchange(nullptr, std::memory_order_acquire);
                for (const TBatch* counted = spares; counted; counted = counted->Next)
                    --FSpareCount;
            }
            if (spares) {
                batch = std::exchange(spares, spares->Next);
                // What the taker gave back is freed here, off its thread, down to a batch's room.
                batch->Results.clear();
                if (batch->Results.capacity() > ResultsAtOnce) {
                    std::vector<TTagResult>().swap(batch->Results);
                    batch->Results.reserve(ResultsAtOnce);
                }
            } else {
                batch = new TBatch;
                batch->Results.reserve(ResultsAtOnce);
                batch->Jobs.reserve(JobsAtOnce);
            }
            batch->Next = nullptr;
        }
        return *batch;
    };
    const auto cleanUp = qScopeGuard([&] {
        DeleteAll(batch);
        DeleteAll(spares);
    });
    std::unique_lock lock(FMutex);
    for (;;) {
        const auto ready = [this] { return FStopping || !FQueue.empty(); };
        // A queue that ran dry is often refilled at once (a plan comes in slices): the cache is
        // kept and let go of only once no job came for a while.
        if (FReleaseDue && !FWake.wait_for(lock, CacheKeepTime, ready)) {
            if (FReleaseDue && FBusy == 0 && FQueue.empty()) {
                FReleaseDue = false;
                lock.unlock();
                FCache->Release();
                lock.lock();
            }
            continue;
        }
        // With nothing to do, the batches kept for later go: a finished scan holds nothing.
        if (!ready() && (spares || batch)) {
            lock.unlock();
            HandOver(batch);
            DeleteAll(std::exchange(spares, nullptr));
            DeleteAll(std::exchange(batch, nullptr));
            lock.lock();
            continue;
        }
        FWake.wait(lock, ready);
        if (FStopping)
            return;
        // A share of the queue, so that the last jobs still spread over every worker.
        const std::size_t count =
            std::clamp<std::size_t>(FQueue.size() / (2 * FThreads.size() + 1), 1, JobsAtOnce);
        taken.assign(std::make_move_iterator(FQueue.begin()),
                     std::make_move_iterator(FQueue.begin() + static_cast<std::ptrdiff_t>(count)));
        FQueue.erase(FQueue.begin(), FQueue.begin() + static_cast<std::ptrdiff_t>(count));
        // The job put first (the playing entry) goes over the moment it is read.
        bool urgent = std::exchange(FFrontUrgent, false);
        const std::uint64_t replaced = FReplaced;
        const std::uint64_t changed = FChanged;
        ++FBusy;
        lock.unlock();
        std::size_t done = 0;
        // A job put first or a new queue makes the rest of what was taken wait or go.
        for (; done < taken.size() && (done == 0 || FChanged.load() == changed); ++done) {
            TTagJob& job = taken[done];
            TTagResult result{job.Id, std::nullopt};
            if (const std::optional<TTagFileKey> key = TagFileKeyOf(job.Path)) {
                if (FCache)
                    result.Tags = FCache->Find(*key);
                if (!result.Tags) {
                    result.Tags = FRead(job.Path);
                    if (result.Tags && FCache)
                        toKeep.emplace_back(*key, *result.Tags);
                }
            }
            TBatch& into = fill();
            into.Results.push_back(std::move(result));
            into.Jobs.push_back(std::move(job));
            if (urgent || into.Results.size() >= ResultsAtOnce) {
                urgent = false;
                HandOver(batch);
            }
        }
        if (FCache) {
            FCache->PutAll(toKeep);
            toKeep.clear();
        }
        lock.lock();
        --FBusy;
        // Left undone: dropped when the queue was replaced, else back at its front, after the
        // job put first.
        if (done < taken.size()) {
            if (FReplaced == replaced) {
                const auto at = FQueue.begin() + (FFrontUrgent && !FQueue.empty() ? 1 : 0);
                FQueue.insert(
                    at, std::make_move_iterator(taken.begin() + static_cast<std::ptrdiff_t>(done)),
                    std::make_move_iterator(taken.end()));
            } else {
                FUnfinished -= static_cast<std::int64_t>(taken.size() - done);
                TBatch& into = fill();
                into.Jobs.insert(
                    into.Jobs.end(),
                    std::make_move_iterator(taken.begin() + static_cast<std::ptrdiff_t>(done)),
                    std::make_move_iterator(taken.end()));
            }
        }
        taken.clear();
        if (batch && (FQueue.empty() || batch->Results.size() >= ResultsAtOnce / 2))
            HandOver(batch);
        if (FBusy == 0 && FQueue.empty() && FCache)
            FReleaseDue = true;
    }
}
