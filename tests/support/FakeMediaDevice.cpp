#include "support/FakeMediaDevice.h"

#include <QCoreApplication>

#include <algorithm>

void TFakeMediaDevice::DeliverNotices() {
    QCoreApplication::processEvents();
}

void TFakeMediaDevice::Advance(int ms) {
    if (!FPlaying)
        return;
    FPosition += ms;
    if (NeverEnds || FPosition < FLength)
        return;
    FPosition = FLength;
    FPlaying = false;
    Post(nvSuccessful);
}

void TFakeMediaDevice::Open(const std::string& path) {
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
    FOpen = false;
    FPath.clear();
    FLength = 0;
    FPosition = 0;
}

void TFakeMediaDevice::Seek(int ms) {
    if (!FOpen)
        return;
    if (Interrupt())
        Post(nvAborted);
    FPosition = std::clamp(ms, 0, FLength);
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
    if (FPosition >= FLength)
        FPosition = 0;
    FPlaying = true;
}

void TFakeMediaDevice::Stop() {
    if (Interrupt())
        Post(nvAborted);
}

bool TFakeMediaDevice::Interrupt() {
    const bool wasPlaying = FPlaying;
    FPlaying = false;
    return wasPlaying;
}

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
