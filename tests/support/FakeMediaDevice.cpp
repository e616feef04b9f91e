// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/FakeMediaDevice.h"

#include <QCoreApplication>

#include <algorithm>

void TFakeMediaDevice::DeliverNotices() {
    QCoreApplication::processEvents();
}

// With a length of 3000 and a position of 2900, Advance(200) reaches 3100, is set back to 3000 and
// ends the play. A medium of length 0 ends at its first advance unless NeverEnds is set.
void TFakeMediaDevice::Advance(int ms) {
    if (!FPlaying)
        return;
    FPosition += ms;
    if (NeverEnds || FPosition < FLength)
        return;
    FPosition = FLength;
    FPlaying = false;
    const bool opens = Lengths.count(FHint) != 0 && OpenErrors.count(FHint) == 0;
    if (!FGapless || !opens || HasVideoFile(FHint)) {
        Post(nvSuccessful);
        return;
    }
    // Set before the notice is queued, so an Open of this path from the sink finds it and takes
    // the file over.
    FRunning = FHint;
    QMetaObject::invokeMethod(
        &FContext,
        [this] {
            Notices.push_back(nvSuccessful);
            if (FSink)
                FSink(nvSuccessful);
            // Not taken over from the handler: the running file stops.
            FRunning.clear();
        },
        Qt::QueuedConnection);
}

void TFakeMediaDevice::Open(const std::string& path) {
    FHint.clear();
    // The takeover returns before Close, so no nvAborted is posted and the medium stays open.
    // FPlaying is already false from the end of the last play, so Mode says stopped until Play is
    // called.
    if (!FRunning.empty() && path == FRunning) {
        FRunning.clear();
        Opened.push_back(path);
        TakenOver.push_back(path);
        FPath = path;
        FLength = Lengths[path];
        FPosition = 0;
        FSeekedToEnd = false;
        return;
    }
    // Closing first means that a failed open leaves no medium open. The path is recorded before
    // the checks, so Opened lists failed opens too.
    Close();
    Opened.push_back(path);
    if (const auto error = OpenErrors.find(path); error != OpenErrors.end())
        throw EMCIDeviceError(error->second);
    const auto length = Lengths.find(path);
    if (length == Lengths.end())
        throw EMCIDeviceError(MissingFileText);
    FOpen = true;
    FPath = path;
    FLength = length->second;
    FPosition = 0;
}

void TFakeMediaDevice::Close() {
    if (Interrupt())
        Post(nvAborted);
    FHint.clear();
    FRunning.clear();
    FOpen = false;
    FPath.clear();
    FLength = 0;
    FPosition = 0;
    FSeekedToEnd = false;
}

// Seeking during a play ends it with nvAborted, and the medium stays stopped until the next Play.
void TFakeMediaDevice::Seek(int ms) {
    if (!FOpen)
        return;
    if (Interrupt())
        Post(nvAborted);
    FPosition = std::clamp(ms, 0, FLength);
    // A medium of length 0 is never marked, so its Play does not end at once.
    FSeekedToEnd = FLength > 0 && FPosition == FLength;
}

TMPModes TFakeMediaDevice::Mode() const {
    if (!FOpen)
        return mpNotReady;
    return FPlaying ? mpPlaying : mpStopped;
}

void TFakeMediaDevice::Play() {
    if (!FOpen)
        throw EMCIDeviceError("No medium is open.");
    if (Interrupt())
        Post(nvSuperseded);
    FPlaying = true;
    if (FSeekedToEnd) {
        // Like the real device: no gapless change from here, a plain end.
        FSeekedToEnd = false;
        // The play's number is captured by value. If it is 4 and Stop raises FPlays to 5 before
        // the event runs, EndAtOnce sees the difference and sends nothing.
        QMetaObject::invokeMethod(
            &FContext, [this, play = FPlays] { EndAtOnce(play); }, Qt::QueuedConnection);
        return;
    }
    // A play that ran to its end leaves the position there, so playing again starts from 0.
    if (FPosition >= FLength)
        FPosition = 0;
}

void TFakeMediaDevice::EndAtOnce(unsigned play) {
    if (!FPlaying || play != FPlays)
        return;
    FPlaying = false;
    Notices.push_back(nvSuccessful);
    if (FSink)
        FSink(nvSuccessful);
}

void TFakeMediaDevice::Stop() {
    if (Interrupt())
        Post(nvAborted);
}

bool TFakeMediaDevice::HasVideo() const {
    return FOpen && HasVideoFile(FPath);
}

bool TFakeMediaDevice::HasVideoFile(const std::string& path) const {
    const auto video = Videos.find(path);
    return video != Videos.end() && video->second;
}

void TFakeMediaDevice::SetGapless(bool on) {
    FGapless = on;
    if (!on)
        FHint.clear();
}

// The hint is logged even with gapless off, when it is not kept.
void TFakeMediaDevice::SetNextHint(const std::string& path) {
    Hints.push_back(path);
    FHint = FGapless ? path : std::string();
}

// Counts up even when nothing was playing, so an end still queued from an earlier play is outdated
// either way.
bool TFakeMediaDevice::Interrupt() {
    ++FPlays;
    const bool wasPlaying = FPlaying;
    FPlaying = false;
    return wasPlaying;
}

// The value is captured now but FSink is read at delivery, so the sink set by then gets the
// notice. FContext ties the call to this object: Qt drops it if the device is destroyed first.
void TFakeMediaDevice::Post(TMPNotifyValues value) {
    QMetaObject::invokeMethod(
        &FContext,
        [this, value] {
            Notices.push_back(value);
            if (FSink)
                FSink(value);
        },
        Qt::QueuedConnection);
}
