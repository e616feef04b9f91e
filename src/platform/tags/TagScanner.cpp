// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/tags/TagScanner.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <system_error>

namespace {
// How long the cache is kept after the last job, so a queue refilled at once finds it read.
constexpr std::chrono::milliseconds CacheKeepTime{1000};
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
    return static_cast<int>(std::clamp<unsigned>(cores > 1 ? cores - 1 : 1, 1, 4));
}

void TTagScanner::Scan(std::vector<TTagJob> jobs) {
    {
        const std::lock_guard lock(FMutex);
        FQueue.assign(std::make_move_iterator(jobs.begin()), std::make_move_iterator(jobs.end()));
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
    }
    FWake.notify_one();
}

void TTagScanner::Cancel() {
    const std::lock_guard lock(FMutex);
    FQueue.clear();
}

std::vector<TTagResult> TTagScanner::Take(std::size_t most) {
    const std::lock_guard lock(FMutex);
    FSignalled = false;
    if (FResults.size() <= most)
        return std::exchange(FResults, {});
    std::vector<TTagResult> taken(
        std::make_move_iterator(FResults.begin()),
        std::make_move_iterator(FResults.begin() + static_cast<std::ptrdiff_t>(most)));
    FResults.erase(FResults.begin(), FResults.begin() + static_cast<std::ptrdiff_t>(most));
    return taken;
}

bool TTagScanner::Idle() const {
    const std::lock_guard lock(FMutex);
    return FQueue.empty() && FBusy == 0 && FResults.empty();
}

void TTagScanner::Finished(TTagResult result) {
    const std::lock_guard lock(FMutex);
    FResults.push_back(std::move(result));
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
        TTagJob job = std::move(FQueue.front());
        FQueue.pop_front();
        ++FBusy;
        lock.unlock();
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
        Finished(std::move(result));
        lock.lock();
        --FBusy;
        if (FBusy == 0 && FQueue.empty() && FCache)
            FReleaseDue = true;
    }
}
