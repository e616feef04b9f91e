// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/tags/TagScanner.h"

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
    }
    FWake.notify_all();
    for (std::thread& thread : FThreads)
        thread.join();
    if (FCache)
        FCache->Save();
}

int TTagScanner::DefaultWorkers() {
    const unsigned cores = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp<unsigned>(cores > 1 ? cores - 1 : 1, 1, 16));
}

void TTagScanner::Scan(std::vector<TTagJob> jobs) {
    {
        const std::lock_guard lock(FMutex);
        FQueue.assign(std::make_move_iterator(jobs.begin()), std::make_move_iterator(jobs.end()));
        FFrontUrgent = false;
        ++FReplaced;
        ++FChanged;
    }
    FWake.notify_all();
}

void TTagScanner::Append(std::vector<TTagJob> jobs) {
    {
        const std::lock_guard lock(FMutex);
        FQueue.insert(FQueue.end(), std::make_move_iterator(jobs.begin()),
                      std::make_move_iterator(jobs.end()));
    }
    FWake.notify_all();
}

void TTagScanner::ScanFirst(TTagJob job) {
    {
        const std::lock_guard lock(FMutex);
        FQueue.push_front(std::move(job));
        FFrontUrgent = true;
        ++FChanged;
    }
    FWake.notify_one();
}

void TTagScanner::Cancel() {
    const std::lock_guard lock(FMutex);
    FQueue.clear();
    FFrontUrgent = false;
    ++FReplaced;
    ++FChanged;
}

std::vector<TTagResult> TTagScanner::Take(std::size_t most) {
    const std::lock_guard lock(FMutex);
    FSignalled = false;
    const std::size_t count = std::min(most, FResults.size());
    std::vector<TTagResult> taken(
        std::make_move_iterator(FResults.begin()),
        std::make_move_iterator(FResults.begin() + static_cast<std::ptrdiff_t>(count)));
    FResults.erase(FResults.begin(), FResults.begin() + static_cast<std::ptrdiff_t>(count));
    return taken;
}

bool TTagScanner::Idle() const {
    const std::lock_guard lock(FMutex);
    return FQueue.empty() && FBusy == 0 && FResults.empty();
}

void TTagScanner::FinishedLocked(std::vector<TTagResult>& results) {
    FResults.insert(FResults.end(), std::make_move_iterator(results.begin()),
                    std::make_move_iterator(results.end()));
    results.clear();
    if (FSignalled)
        return;
    FSignalled = true;
    QMetaObject::invokeMethod(
        this, [this] { Q_EMIT ResultsWaiting(); }, Qt::QueuedConnection);
}

void TTagScanner::Work() {
    // Reading is background work: the window's thread goes first whenever both want a core.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
    // The cache is read while the first rows are still coming, not when their tags are asked for.
    if (FCache && !FPreloading.test_and_set())
        FCache->Preload();
    // The jobs this worker took, and what it finished and has not handed over yet; whenever it
    // lets go of the lock with any here, it counts as busy.
    std::vector<TTagJob> taken;
    std::vector<TTagResult> finished;
    taken.reserve(JobsAtOnce);
    finished.reserve(ResultsAtOnce);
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
            const TTagJob& job = taken[done];
            TTagResult result{job.Id, std::nullopt};
            if (const std::optional<TTagFileKey> key = TagFileKeyOf(job.Path)) {
                if (FCache)
                    result.Tags = FCache->Find(*key);
                if (!result.Tags) {
                    result.Tags = FRead(job.Path);
                    if (result.Tags && FCache)
                        FCache->Put(*key, *result.Tags);
                }
            }
            finished.push_back(std::move(result));
            if (urgent || finished.size() >= ResultsAtOnce) {
                urgent = false;
                const std::lock_guard handOver(FMutex);
                FinishedLocked(finished);
            }
        }
        lock.lock();
        --FBusy;
        // Left undone: dropped when the queue was replaced, else back at its front, after the
        // job put first.
        if (done < taken.size() && FReplaced == replaced) {
            const auto at = FQueue.begin() + (FFrontUrgent && !FQueue.empty() ? 1 : 0);
            FQueue.insert(
                at, std::make_move_iterator(taken.begin() + static_cast<std::ptrdiff_t>(done)),
                std::make_move_iterator(taken.end()));
        }
        taken.clear();
        if (!finished.empty() && (FQueue.empty() || finished.size() >= ResultsAtOnce / 2))
            FinishedLocked(finished);
        if (FBusy == 0 && FQueue.empty() && FCache)
            FReleaseDue = true;
    }
}
