// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/fs/FolderWalk.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// One entry a walk met, with what the walk had left out by then.
struct TWalkMet {
    std::string Path;
    TWalkEntry Entry = TWalkEntry::File;
    TWalkSkips SkipsSoFar;
};

// A TFolderWalk of one folder that runs ahead of its visitor on a thread of its own: the walk
// continues into every folder it meets, and hands what it meets over in batches, in the walk's
// order, to the owner's thread, which takes them while the walk goes on. What the owner stops
// after is what a walk answered Stop there would have met, skips included (each entry carries
// them). At most a few batches wait, so a walk far ahead of its owner holds little memory.
// Without a thread to be had, the walk runs at the first Next, in full. Next, Stop and the
// results belong to the owner's thread.
class TFolderWalkAhead {
public:
    // Entries in one batch.
    static constexpr std::size_t BatchSize = 512;

    // Starts walking folder (see TFolderWalk::Run).
    explicit TFolderWalkAhead(std::string folder);
    // Stops the walk and waits for its thread.
    ~TFolderWalkAhead();
    TFolderWalkAhead(const TFolderWalkAhead&) = delete;
    TFolderWalkAhead& operator=(const TFolderWalkAhead&) = delete;

    // The next batch of entries met, in order, into batch (replacing what it held), waiting for
    // it; false, batch emptied, once every entry was given.
    bool Next(std::vector<TWalkMet>& batch);
    // Ends the walk where it is: nothing more is given.
    void Stop();
    // How the walk ended, and what it left out in all: known once Next gave false.
    TWalkEnd End() const { return FEnd; }
    const TWalkSkips& Skips() const { return FSkips; }

private:
    // Waiting batches at most.
    static constexpr std::size_t MostWaiting = 16;

    void Walk();

    std::string FFolder;
    std::mutex FLock;
    std::condition_variable FChanged;
    std::deque<std::vector<TWalkMet>> FBatches;
    bool FOver = false;
    bool FStop = false;
    bool FStarted = false;
    // Walking on the owner's thread, which takes nothing before the walk is over.
    bool FInline = false;
    TWalkEnd FEnd = TWalkEnd::Finished;
    TWalkSkips FSkips;
    std::thread FThread;
};
