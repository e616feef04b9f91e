#pragma once

#include "platform/media/MediaDevice.h"

#include <QObject>

#include <map>
#include <string>
#include <vector>

// The media-control contract over a clock the test advances. Files open when the test has given
// them a length; every other path fails like a missing file, or with the text the test set.
// Notices are queued like the real device's and reach the sink from the event loop.
class TFakeMediaDevice : public MediaDevice {
public:
    static inline const std::string MissingFileText = "Resource not found.";

    // Lengths of the files that open, in milliseconds (0 for a medium without a length).
    std::map<std::string, int> Lengths;
    // Paths whose open fails with the given text.
    std::map<std::string, std::string> OpenErrors;
    // When set, plays never reach their end however far the clock moves.
    bool NeverEnds = false;

    // Every open asked for, in order, and every notice delivered.
    std::vector<std::string> Opened;
    std::vector<TMPNotifyValues> Notices;

    // Moves the clock on; a play that reaches the end stops there and notifies nvSuccessful.
    void Advance(int ms);
    // Delivers the notices queued so far.
    static void DeliverNotices();

    const std::string& OpenPath() const { return FPath; }

    void SetNoticeSink(TNoticeSink sink) override { FSink = std::move(sink); }
    void Open(const std::string& path) override;
    void Close() override;
    int Length() const override { return FLength; }
    int Position() const override { return FPosition; }
    void Seek(int ms) override;
    TMPModes Mode() const override;
    void Play() override;
    void Stop() override;

private:
    void Post(TMPNotifyValues value);
    bool Interrupt();

    TNoticeSink FSink;
    QObject FContext;
    bool FOpen = false;
    bool FPlaying = false;
    std::string FPath;
    int FLength = 0;
    int FPosition = 0;
};
