// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/tags/TagScanner.h"
#include "platform/tags/TagReader.h"

#include "support/TaggedFiles.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <map>
#include <mutex>

namespace {

// A reader that names each file's tags after its path and counts what it was asked to read.
struct TCountingReader {
    // Guards Read, which the scanner's workers add to while the test thread may be calling Count.
    std::mutex Mutex;
    // Paths in the order their reads got past the hold, failed ones included; with a single worker
    // this is the order in which the jobs were begun.
    std::vector<std::string> Read;
    // While true, each read waits after being counted in Entered, so a test can rearrange the
    // queue with a worker caught in the middle of a job. It must be cleared before Drain, which
    // would otherwise wait out its whole time limit.
    std::atomic<bool> Hold = false;
    // Reads begun, held or not.
    std::atomic<int> Entered = 0;

    // The function keeps a pointer to this object, so the reader must outlive the scanner; the
    // tests declare it first, which destroys it last.
    TTagReadFunction Function() {
        return [this](const std::string& path) -> std::optional<TTagText> {
            ++Entered;
            // The wait comes before the lock is taken, so Count does not block while reads are
            // held.
            while (Hold)
                QThread::msleep(1);
            const std::lock_guard lock(Mutex);
            Read.push_back(path);
            // The path is already recorded here, so a read that fails still counts as a read.
            if (path.find("bad") != std::string::npos)
                return std::nullopt;
            TTagText tags;
            tags.Title = path.substr(path.rfind('/') + 1);
            return tags;
        };
    }
    std::size_t Count() {
        const std::lock_guard lock(Mutex);
        return Read.size();
    }
};

// Every result the scanner gives until it is idle, by job id.
std::map<std::uint64_t, std::optional<TTagText>> Drain(TTagScanner& scanner) {
    std::map<std::uint64_t, std::optional<TTagText>> results;
    QElapsedTimer clock;
    clock.start();
    // The time limit turns a scanner that never gets idle into a failed check instead of a test
    // that never ends.
    while (!scanner.Idle() && clock.elapsed() < 10'000) {
        for (TTagResult& result : scanner.Take(1000))
            results[result.Id] = std::move(result.Tags);
        QThread::msleep(1);
    }
    // Takes what may have arrived between the last Take in the loop and the check that ended it.
    for (TTagResult& result : scanner.Take(1000))
        results[result.Id] = std::move(result.Tags);
    return results;
}

} // namespace

TEST(TagScanner, ReadsEachFileOnceAndAgainOnlyWhenItChanged) {
    TTempTree tree;
    std::vector<TTagJob> jobs;
    // Ids run one ahead of the file names: job 7 is "6.wav" and job 4 is "3.wav".
    for (int i = 0; i < 50; ++i)
        jobs.push_back({static_cast<std::uint64_t>(i + 1),
                        tree.File("music/" + std::to_string(i) + ".wav", "x")});
    jobs.push_back({100, tree.File("music/bad.wav", "x")});
    jobs.push_back({101, tree.Path("music/missing.wav")});
    jobs.push_back({102, tree.Folder("music/folder.wav")});
    // Both scanners share this one object, so the second finds the first one's tags without a save
    // in between.
    const auto cache = std::make_shared<TTagCache>(tree.Path("cache/tags.cache"));
    TCountingReader reader;
    {
        TTagScanner scanner(reader.Function(), cache, 3);
        scanner.Scan(jobs);
        const auto results = Drain(scanner);
        // Each job gives a result, also when there are no tags, so a caller can tell that a file
        // is done.
        ASSERT_EQ(results.size(), jobs.size());
        EXPECT_EQ(results.at(7)->Title, "6.wav");
        for (const std::uint64_t unreadable : {100, 101, 102})
            EXPECT_FALSE(results.at(unreadable)) << unreadable;
        // Neither the missing file nor the folder is handed to the reader.
        EXPECT_EQ(reader.Count(), 51u);
    }
    // A second run over the same files reads only what changed, and what could not be read.
    tree.File("music/3.wav", "changed");
    TTagScanner scanner(reader.Function(), cache, 2);
    scanner.Scan(jobs);
    const auto results = Drain(scanner);
    EXPECT_EQ(results.size(), jobs.size());
    EXPECT_EQ(results.at(4)->Title, "3.wav");
    // The two further reads are "3.wav", which changed, and "bad.wav", whose failure was not kept
    // in the cache.
    EXPECT_EQ(reader.Count(), 51u + 2u);
}

TEST(TagScanner, ReadsInTheOrderGivenWithTheUrgentJobFirst) {
    TTempTree tree;
    TCountingReader reader;
    // Must be set before the first Scan, or the worker could finish job 0 before the queue is
    // arranged.
    reader.Hold = true;
    // One worker makes the order of reads predictable, and without a cache each job has to reach
    // the reader.
    TTagScanner scanner(reader.Function(), nullptr, 1);
    std::vector<TTagJob> jobs;
    for (int i = 0; i < 6; ++i)
        jobs.push_back({static_cast<std::uint64_t>(i), tree.File(std::to_string(i), "x")});
    scanner.Scan({jobs[0]});
    // The worker holds job 0 while the rest are queued, replaced and put first.
    QElapsedTimer clock;
    clock.start();
    // Until the worker has begun job 0, the next Scan could still replace it.
    while (reader.Entered == 0 && clock.elapsed() < 10'000)
        QThread::msleep(1);
    ASSERT_EQ(reader.Entered, 1);
    scanner.Scan({jobs[1], jobs[2], jobs[3]});
    // Replaces the queue 1, 2, 3 with 3, 2, so job 1 is never read. Appending 4 and putting 5
    // first then gives 5, 3, 2, 4, all behind job 0, which was already begun.
    scanner.Scan({jobs[3], jobs[2]});
    scanner.Append({jobs[4]});
    scanner.ScanFirst(jobs[5]);
    reader.Hold = false;
    Drain(scanner);
    const std::vector<std::string> expected{jobs[0].Path, jobs[5].Path, jobs[3].Path, jobs[2].Path,
                                            jobs[4].Path};
    EXPECT_EQ(reader.Read, expected);
}

TEST(TagScanner, TellsOnceThatResultsWaitUntilTheyAreTaken) {
    int argc = 0;
    QCoreApplication application(argc, nullptr);
    TTempTree tree;
    TCountingReader reader;
    TTagScanner scanner(reader.Function(), nullptr, 2);
    int told = 0;
    QObject::connect(&scanner, &TTagScanner::ResultsWaiting, [&] { ++told; });
    std::vector<TTagJob> jobs;
    for (int i = 0; i < 20; ++i)
        jobs.push_back({static_cast<std::uint64_t>(i), tree.File(std::to_string(i), "x")});
    scanner.Scan(jobs);
    QElapsedTimer clock;
    clock.start();
    while (reader.Count() < jobs.size() && clock.elapsed() < 10'000)
        QThread::msleep(1);
    // A read is counted inside the reader, before its result gets back to the scanner, so the last
    // results need a moment more.
    QThread::msleep(20);
    // The test runs no event loop, so anything posted to this thread waits until here.
    QCoreApplication::processEvents();
    // Twenty results came in, but none was taken in between, so one signal stands for them all.
    EXPECT_EQ(told, 1);
    // The number is an upper limit: 5 of the 20 come now, and asking for 100 next gives the 15
    // that are left.
    EXPECT_EQ(scanner.Take(5).size(), 5u);
    EXPECT_EQ(scanner.Take(100).size(), 15u);
    EXPECT_TRUE(scanner.Idle());
}

TEST(TagReader, ReadsTheInfoListOfAWavFileWrittenByHand) {
    TTempTree tree;
    const std::string tagged = tree.Path("tagged.wav");
    WriteInfoWav(tagged, "The Artist", "A Title \xc3\xa9", "The Album", 1500);
    const std::optional<TTagText> tags = ReadTags(tagged);
    ASSERT_TRUE(tags);
    EXPECT_EQ(tags->Artist, "The Artist");
    EXPECT_EQ(tags->Title, "A Title \xc3\xa9");
    EXPECT_EQ(tags->Album, "The Album");
    EXPECT_NEAR(tags->LengthMs, 1500, 5);

    const std::string plain = tree.Path("plain.wav");
    WriteInfoWav(plain, "", "", "", 250);
    const std::optional<TTagText> untagged = ReadTags(plain);
    // A sound file without tags still gives a value, with empty texts and a length; no value at
    // all is kept for files that cannot be read as sound.
    ASSERT_TRUE(untagged);
    EXPECT_EQ(untagged->Title, "");
    EXPECT_EQ(untagged->Artist, "");
    EXPECT_NEAR(untagged->LengthMs, 250, 5);

    for (const std::string& unreadable :
         {tree.File("text.mp3", "not a sound at all"), tree.File("empty.flac", ""),
          tree.Path("missing.ogg"), tree.Folder("folder.wav")})
        EXPECT_FALSE(ReadTags(unreadable)) << unreadable;
}

// A worker takes a handful of jobs at once; what it took and did not begin yet still follows the
// queue's rules: a new queue drops it, a job put first goes before it, and nothing is read twice.
TEST(TagScanner, JobsTakenButNotBegunFollowAReplacedQueueOrAnUrgentJob) {
    struct TCase {
        const char* Name;
        bool Replace;
    };
    for (const TCase& c : {TCase{"replaced", true}, TCase{"put first", false}}) {
        TTempTree tree;
        TCountingReader reader;
        reader.Hold = true;
        TTagScanner scanner(reader.Function(), nullptr, 1);
        std::vector<TTagJob> jobs;
        // Enough jobs that the worker may have taken several beyond the one it has begun.
        for (int i = 0; i < 30; ++i)
            jobs.push_back({static_cast<std::uint64_t>(i), tree.File(std::to_string(i), "x")});
        const TTagJob other{100, tree.File("other", "x")};
        scanner.Scan(jobs);
        QElapsedTimer clock;
        clock.start();
        while (reader.Entered == 0 && clock.elapsed() < 10'000)
            QThread::msleep(1);
        ASSERT_EQ(reader.Entered, 1) << c.Name;
        if (c.Replace)
            scanner.Scan({other});
        else
            scanner.ScanFirst(other);
        reader.Hold = false;
        const auto results = Drain(scanner);
        // Job 0 was begun, so it comes first in both cases. A replaced queue then leaves 2 reads,
        // and a job put first gives 31: job 0, the other one, then 1 to 29.
        std::vector<std::string> expected{jobs[0].Path, other.Path};
        if (!c.Replace)
            for (std::size_t i = 1; i < jobs.size(); ++i)
                expected.push_back(jobs[i].Path);
        EXPECT_EQ(reader.Read, expected) << c.Name;
        // Dropped jobs must not turn up as empty results either.
        EXPECT_EQ(results.size(), expected.size()) << c.Name;
    }
}

// Results given back are used again for later ones: every later result is still exactly its own
// job's, none lost and none twice.
TEST(TagScanner, ResultsGivenBackLeaveLaterResultsWhole) {
    TTempTree tree;
    TCountingReader reader;
    TTagScanner scanner(reader.Function(), nullptr, 3);
    for (int round = 0; round < 3; ++round) {
        std::vector<TTagJob> jobs;
        // The rounds use ids 0 to 299, 1000 to 1299 and 2000 to 2299, so a leftover from an
        // earlier round cannot pass for a current result.
        for (int i = 0; i < 300; ++i)
            jobs.push_back({static_cast<std::uint64_t>(round * 1000 + i),
                            tree.File("r" + std::to_string(round) + "/" + std::to_string(i), "x")});
        scanner.Scan(jobs);
        std::map<std::uint64_t, std::string> titles;
        QElapsedTimer clock;
        clock.start();
        while (titles.size() < jobs.size() && clock.elapsed() < 10'000) {
            // Small batches mix giving back with reads still going on, which is when a reused
            // result could be mixed up with a new one.
            std::vector<TTagResult> results = scanner.Take(7);
            for (const TTagResult& result : results) {
                ASSERT_TRUE(result.Tags) << result.Id;
                // emplace refuses an id that is already there, so a result given twice fails here.
                EXPECT_TRUE(titles.emplace(result.Id, result.Tags->Title).second) << result.Id;
            }
            // The titles were copied into the map above, so whatever the scanner does with these
            // results cannot change them.
            scanner.Recycle(std::move(results));
            QThread::usleep(200);
        }
        // Stops the test if any result is missing, because at() below would throw for its id.
        ASSERT_EQ(titles.size(), jobs.size()) << round;
        for (const TTagJob& job : jobs)
            EXPECT_EQ(titles.at(job.Id), job.Path.substr(job.Path.rfind('/') + 1)) << job.Id;
        EXPECT_TRUE(scanner.Idle());
    }
}
