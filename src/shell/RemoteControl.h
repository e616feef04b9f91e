#pragma once

#include "shell/PlayerRemote.h"

#include <QObject>

#include <chrono>

class TKestrova;
class TListItem;

// The main window as the desktop's media controls drive and see it: each command is the window's
// own handler run in the program's error guard, and the state is read from the window's public
// members. GUI thread only; it must not outlive the window.
class TRemoteControl : public QObject, public TPlayerRemote, public TRemoteStateSource {
    Q_OBJECT
public:
    explicit TRemoteControl(TKestrova& window);

    void Play() override;
    void Pause() override;
    void PlayPause() override;
    void Stop() override;
    void Next() override;
    void Previous() override;
    void SetLoop(bool on) override;
    void SetShuffle(bool on) override;
    void SeekBy(std::int64_t offsetMs) override;
    void SetPosition(std::uint64_t serial, std::int64_t positionMs) override;
    void Raise() override;
    void Quit() override;
    void OpenFiles(const std::vector<std::string>& paths) override;

    TRemoteState State() const override;
    void OnStateMayHaveChanged(std::function<void()> notice) override;

private:
    void Run(const std::function<void()>& command);
    void Notice();
    // Moves the open entry to positionMs the way a move of the track bar's thumb does.
    void SeekTo(std::int64_t positionMs);
    bool Playing() const;

    TKestrova& FWindow;
    std::function<void()> FNotice;
    std::uint64_t FJumps = 0;
    // The row last seen playing, so that its serial stays the entry's after the rows move.
    mutable const TListItem* FPlayingRow = nullptr;
    mutable std::uint64_t FPlayingSerial = 0;
    mutable std::string FPlayingPath;
    std::chrono::steady_clock::time_point FStart = std::chrono::steady_clock::now();
};
