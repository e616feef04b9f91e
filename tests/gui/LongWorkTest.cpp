// SPDX-License-Identifier: GPL-3.0-or-later
// What long work keeps of the listening that goes on during it: the start an ended entry makes,
// and whether an entry was opened meanwhile, so the work's own start does not open it again.
#include "features/LongWork.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Tests create and destroy works themselves, while the static calls act on whichever work is
// running at that moment. Ran collects the text of each start that runs, so it shows both which
// one ran and in what order.
class LongWork : public ::testing::Test {
protected:
    std::unique_ptr<TLongWork> Start() {
        // The clock stands still, so nothing in these tests depends on elapsed time.
        return std::make_unique<TLongWork>(&Host, nullptr, QStringLiteral("Adding"),
                                           [] { return std::int64_t{0}; });
    }
    QWidget Host;
    std::string Ran;
    // The fallback handed to FollowEnd, which calls it only when a running work has no start of
    // its own.
    std::function<void()> Next = [this] { Ran += "next "; };
};

TEST_F(LongWork, AnEndOutsideLongWorkIsNotFollowed) {
    // With no work alive the result is false and Next is left uncalled, so following the end stays
    // with the caller.
    EXPECT_FALSE(TLongWork::FollowEnd(Next));
    TLongWork::NoteEntryOpened();
    EXPECT_EQ(Ran, "");
    const auto work = Start();
    EXPECT_FALSE(work->EntryOpened()) << "an open before the work is not one during it";
}

TEST_F(LongWork, AnEndDuringTheWorkRunsItsStartOrElseNext) {
    const struct {
        const char* name;
        bool giveStart;
        std::string ran;
    } cases[] = {{"the work's start", true, "start "}, {"no start given: Next", false, "next "}};
    for (const auto& c : cases) {
        Ran.clear();
        // Each work dies with its pass of the loop, so the start set in the first case cannot
        // reach the second.
        const auto work = Start();
        if (c.giveStart)
            work->SetStartOnEnd([this] { Ran += "start "; });
        EXPECT_TRUE(TLongWork::FollowEnd(Next)) << c.name;
        EXPECT_EQ(Ran, c.ran) << c.name;
    }
}

TEST_F(LongWork, AnEntryOpenedDuringTheWorkIsNotedForItAndTheWorksAroundIt) {
    auto outer = Start();
    outer->SetStartOnEnd([this] { Ran += "outer "; });
    EXPECT_FALSE(outer->EntryOpened());
    {
        const auto inner = Start();
        inner->SetStartOnEnd([this] { Ran += "inner "; });
        TLongWork::FollowEnd(Next);
        EXPECT_EQ(Ran, "inner ") << "the innermost work's start";
        TLongWork::NoteEntryOpened();
        EXPECT_TRUE(inner->EntryOpened());
    }
    EXPECT_TRUE(outer->EntryOpened()) << "opened during the outer work too";
    // Ran still holds the inner text, so the outer start appends to it.
    TLongWork::FollowEnd(Next);
    EXPECT_EQ(Ran, "inner outer ") << "the outer work's start once the inner one is over";
    outer.reset();
    EXPECT_FALSE(TLongWork::Running());
    EXPECT_FALSE(TLongWork::FollowEnd(Next));
}

} // namespace
