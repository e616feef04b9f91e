// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "media/SoundFiles.h"
#include "platform/gst/GstMediaDevice.h"

#include <QEventLoop>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// The real device on files the test writes in a folder of its own; notices are recorded.
class TDeviceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        Watch(Device);
    }
    // Records the notices of device, for a test that makes a device with sinks of its own.
    void Watch(GstMediaDevice& device) {
        device.SetNoticeSink([this](TMPNotifyValues value) {
            Notices.push_back(value);
            if (OnNotice)
                OnNotice(value);
        });
    }

    std::string Tone(const char* name, int ms, TSoundFormat format = TSoundFormat::Wav) {
        const std::string path = Path(name);
        WriteTone(path, format, ms);
        return path;
    }
    std::string Path(const char* name) const { return (Dir.path() + u'/' + name).toStdString(); }

    // Runs the event loop until there are count notices; false if the time ran out first.
    bool WaitForNotices(std::size_t count, int timeoutMs) {
        return QTest::qWaitFor([this, count] { return Notices.size() >= count; }, timeoutMs);
    }
    // The device is usable: path opens and plays to its end.
    void ExpectTheNextFilePlays(const std::string& path) {
        const std::size_t before = Notices.size();
        ASSERT_NO_THROW(Device.Open(path));
        Device.Play();
        ASSERT_TRUE(WaitForNotices(before + 1, 5000));
        EXPECT_EQ(Notices.back(), nvSuccessful);
    }
    // Lets the event loop run for a while, delivering whatever arrives: for what must not come.
    static void RunFor(int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }

    QTemporaryDir Dir;
    GstMediaDevice Device{"fakesink sync=true", "fakesink sync=true"};
    std::vector<TMPNotifyValues> Notices;
    std::function<void(TMPNotifyValues)> OnNotice;
};
