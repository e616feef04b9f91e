// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

// Holds a folder's reading on the reading thread until the test releases it, as a folder on a
// mount that does not answer would. The waits give up after a while, so a list that reads on
// the GUI thread fails its test instead of hanging it.
class TFolderLatch {
public:
    // The reading has reached the folder.
    void Enter() { Set(FEntered); }
    void Release() { Set(FReleased); }
    // The reading of the folder is over.
    void Finish() { Set(FFinished); }
    bool WaitEntered() { return Wait(FEntered); }
    bool WaitReleased() { return Wait(FReleased); }
    bool Finished() {
        const std::lock_guard lock(FMutex);
        return FFinished;
    }

private:
    void Set(bool& flag) {
        {
            const std::lock_guard lock(FMutex);
            flag = true;
        }
        FChanged.notify_all();
    }
    bool Wait(const bool& flag) {
        std::unique_lock lock(FMutex);
        return FChanged.wait_for(lock, std::chrono::seconds(5), [&] { return flag; });
    }
    std::mutex FMutex;
    std::condition_variable FChanged;
    bool FEntered = false;
    bool FReleased = false;
    bool FFinished = false;
};
