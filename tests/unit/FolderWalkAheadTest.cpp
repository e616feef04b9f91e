// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fs/FolderWalkAhead.h"
#include "support/TempTree.h"
#include "support/ThreadRefusal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TMet {
    std::string Path;
    TWalkEntry Entry;
    std::size_t Repeated;
    bool operator==(const TMet&) const = default;
};

// A tree of many more entries than a batch holds, with links back up that the walk counts.
class FolderWalkAhead : public ::testing::Test {
protected:
    void SetUp() override {
        for (int a = 0; a < 30; ++a) {
            const std::string album = "artist/album " + std::to_string(a);
            for (int t = 0; t < 70; ++t)
                Disk.File(album + "/" + std::to_string(t) + ".wav");
            if (a % 10 == 0)
                Disk.Link(Disk.Root() + "/artist", album + "/up");
        }
    }
    // What a walk that runs where it is called meets, each entry with the repeats counted by
    // then; after stopAfter entries it stops.
    std::vector<TMet> Walked(std::size_t stopAfter, TWalkSkips& skips, TWalkEnd& end) {
        std::vector<TMet> met;
        TFolderWalk walk;
        end = walk.Run(Disk.Path("artist"), [&](const std::string& path, TWalkEntry entry) {
            met.push_back({path, entry, walk.Skips().Repeated});
            return met.size() == stopAfter ? TWalkStep::Stop : TWalkStep::Continue;
        });
        skips = walk.Skips();
        return met;
    }
    TTempTree Disk;
};

// Taken to its end, or stopped after an entry, the walk ahead gives what a walk on the spot
// gives: the same entries in the same order, and the same skips by then.
TEST_F(FolderWalkAhead, MeetsWhatAWalkOnTheSpotMeetsUpToWhereItIsStopped) {
    for (const std::size_t stopAfter :
         {std::size_t(0), std::size_t(1), std::size_t(700), TFolderWalkAhead::BatchSize * 3 + 5}) {
        SCOPED_TRACE(stopAfter);
        TWalkSkips skips;
        TWalkEnd end = TWalkEnd::Unlistable;
        const std::vector<TMet> expected = Walked(stopAfter, skips, end);
        if (stopAfter == 0)
            ASSERT_GT(expected.size(), TFolderWalkAhead::BatchSize * 4);
        else
            ASSERT_EQ(expected.size(), stopAfter);
        TFolderWalkAhead walk(Disk.Path("artist"));
        std::vector<TMet> met;
        std::vector<TWalkMet> batch;
        TWalkSkips stoppedWith;
        bool stopped = false;
        while (!stopped && walk.Next(batch)) {
            for (const TWalkMet& entry : batch) {
                met.push_back({entry.Path, entry.Entry, entry.SkipsSoFar.Repeated});
                if (met.size() == stopAfter) {
                    walk.Stop();
                    stoppedWith = entry.SkipsSoFar;
                    stopped = true;
                    break;
                }
            }
        }
        EXPECT_EQ(met, expected);
        if (stopped) {
            EXPECT_EQ(end, TWalkEnd::Stopped);
            EXPECT_EQ(stoppedWith.Repeated, skips.Repeated);
            EXPECT_FALSE(walk.Next(batch)) << "nothing after a stop";
            EXPECT_TRUE(batch.empty());
        } else {
            EXPECT_EQ(walk.End(), end);
            EXPECT_EQ(walk.Skips().Repeated, skips.Repeated);
            EXPECT_EQ(skips.Repeated, 3u);
        }
    }
}

// Without a thread to be had, the walk runs where its entries are asked for, whole.
TEST_F(FolderWalkAhead, WithoutAThreadTheWalkRunsAtTheFirstAsk) {
    TWalkSkips skips;
    TWalkEnd end = TWalkEnd::Unlistable;
    const std::vector<TMet> expected = Walked(0, skips, end);
    const TThreadRefusal refusal;
    TFolderWalkAhead walk(Disk.Path("artist"));
    std::vector<TMet> met;
    std::vector<TWalkMet> batch;
    while (walk.Next(batch))
        for (const TWalkMet& entry : batch)
            met.push_back({entry.Path, entry.Entry, entry.SkipsSoFar.Repeated});
    EXPECT_GT(refusal.Refused(), 0);
    EXPECT_EQ(met, expected);
    EXPECT_EQ(walk.End(), TWalkEnd::Finished);
    EXPECT_EQ(walk.Skips().Repeated, skips.Repeated);
}

TEST_F(FolderWalkAhead, AFolderThatCannotBeOpenedGivesNothingAndSaysSo) {
    for (const std::string& path : {Disk.Path("missing"), Disk.File("file.wav"), std::string()}) {
        TFolderWalkAhead walk(path);
        std::vector<TWalkMet> batch;
        EXPECT_FALSE(walk.Next(batch)) << path;
        EXPECT_EQ(walk.End(), TWalkEnd::Unlistable) << path;
    }
}

} // namespace
