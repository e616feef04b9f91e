#include "platform/media/GstMediaDevice.h"
#include "media/SoundFiles.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace {

class GstMediaDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        Device.SetNoticeSink([this](TMPNotifyValues value) {
            Notices.push_back(value);
            if (Waiting)
                Waiting->quit();
        });
    }

    std::string Tone(const char* name, int ms, TSoundFormat format = TSoundFormat::Wav) {
        const std::string path = Path(name);
        WriteTone(path, format, ms);
        return path;
    }
    std::string Path(const char* name) const { return (Dir.path() + '/' + name).toStdString(); }

    // Runs the event loop until a notice arrives or the time is up; returns the time waited.
    qint64 WaitForNotice(int timeoutMs) {
        QEventLoop loop;
        Waiting = &loop;
        QElapsedTimer clock;
        clock.start();
        const std::size_t before = Notices.size();
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        if (Notices.size() == before)
            loop.exec();
        Waiting = nullptr;
        return clock.elapsed();
    }

    // Lets the event loop run for a while, delivering whatever arrives.
    void RunFor(int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }

    QTemporaryDir Dir;
    GstMediaDevice Device{"fakesink sync=true", "fakesink sync=true"};
    std::vector<TMPNotifyValues> Notices;
    QEventLoop* Waiting = nullptr;
};

TEST_F(GstMediaDeviceTest, NothingOpenIsNotReady) {
    EXPECT_EQ(Device.Mode(), mpNotReady);
    EXPECT_EQ(Device.Length(), 0);
    EXPECT_EQ(Device.Position(), 0);
    EXPECT_THROW(Device.Play(), EMCIDeviceError);
}

TEST_F(GstMediaDeviceTest, NaturalEndNotifiesSuccessOnceAndPlayAgainStartsOver) {
    Device.Open(Tone("end.wav", 400));
    EXPECT_EQ(Device.Mode(), mpStopped);
    EXPECT_EQ(Device.Position(), 0);

    Device.Play();
    EXPECT_EQ(Device.Mode(), mpPlaying);
    const qint64 waited = WaitForNotice(3000);
    ASSERT_EQ(Notices, std::vector<TMPNotifyValues>{nvSuccessful});
    EXPECT_GE(waited, 350);
    EXPECT_LT(waited, 1500);
    RunFor(200);
    EXPECT_EQ(Notices.size(), 1u) << "one end, one notice";
    EXPECT_EQ(Device.Mode(), mpStopped);
    EXPECT_EQ(Device.Position(), Device.Length());

    // At the end, play rewinds: the whole entry plays again.
    Device.Play();
    RunFor(100);
    EXPECT_EQ(Device.Mode(), mpPlaying);
    EXPECT_LT(Device.Position(), 300);
    WaitForNotice(3000);
    EXPECT_EQ(Notices, (std::vector<TMPNotifyValues>{nvSuccessful, nvSuccessful}));
}

TEST_F(GstMediaDeviceTest, StopKeepsThePositionAndPlayResumesThere) {
    Device.Open(Tone("stop.wav", 1000));
    Device.Play();
    RunFor(300);
    Device.Stop();
    EXPECT_EQ(Device.Mode(), mpStopped);
    const int stoppedAt = Device.Position();
    EXPECT_GT(stoppedAt, 50);
    EXPECT_LT(stoppedAt, 800);
    RunFor(200);
    EXPECT_EQ(Device.Position(), stoppedAt) << "a stopped medium stays where it stopped";
    EXPECT_EQ(Notices, std::vector<TMPNotifyValues>{nvAborted});

    Device.Stop(); // nothing plays: no notice
    Device.Play();
    RunFor(100);
    EXPECT_GT(Device.Position(), stoppedAt);
    const qint64 waited = WaitForNotice(3000);
    EXPECT_LT(waited, 1000 - stoppedAt + 500) << "the rest played, not the whole";
    RunFor(50);
    EXPECT_EQ(Notices, (std::vector<TMPNotifyValues>{nvAborted, nvSuccessful}));
}

TEST_F(GstMediaDeviceTest, SeekLeavesTheMediumStoppedAtTheNewPosition) {
    Device.Open(Tone("seek.wav", 1000));
    Device.Seek(600);
    EXPECT_EQ(Device.Mode(), mpStopped);
    EXPECT_NEAR(Device.Position(), 600, 2);
    RunFor(150);
    EXPECT_NEAR(Device.Position(), 600, 2);

    Device.Play();
    RunFor(100);
    Device.Seek(200);
    EXPECT_EQ(Device.Mode(), mpStopped);
    EXPECT_NEAR(Device.Position(), 200, 2);
    RunFor(100);
    EXPECT_NEAR(Device.Position(), 200, 2);
    EXPECT_EQ(Notices, std::vector<TMPNotifyValues>{nvAborted});

    Device.Seek(5000); // past the end: at the end, so the next play starts over
    EXPECT_EQ(Device.Position(), Device.Length());
}

TEST_F(GstMediaDeviceTest, PlayDuringAPlaySupersedesIt) {
    Device.Open(Tone("twice.wav", 300));
    Device.Play();
    Device.Play();
    WaitForNotice(2000);
    WaitForNotice(2000);
    EXPECT_EQ(Notices, (std::vector<TMPNotifyValues>{nvSuperseded, nvSuccessful}));
}

TEST_F(GstMediaDeviceTest, OpenDuringAPlayClosesItWithoutSuccess) {
    const std::string first = Tone("first.wav", 200);
    const std::string second = Tone("second.wav", 1000);
    Device.Open(first);
    Device.Play();
    RunFor(150);
    Device.Open(second);
    RunFor(400);
    EXPECT_EQ(Notices, std::vector<TMPNotifyValues>{nvAborted});
    EXPECT_EQ(Device.Mode(), mpStopped);
    EXPECT_EQ(Device.Position(), 0);
    EXPECT_NEAR(Device.Length(), 1000, 3);
}

TEST_F(GstMediaDeviceTest, LengthIsTheFilesLengthInMilliseconds) {
    const struct {
        const char* name;
        TSoundFormat format;
        int ms;
    } cases[] = {{"a.wav", TSoundFormat::Wav, 1234},
                 {"b.au", TSoundFormat::Au, 750},
                 {"c.aiff", TSoundFormat::Aiff, 2500},
                 {"d.aif", TSoundFormat::Aiff, 40}};
    // Several rounds: AIFF once stalled now and then after other files had been opened.
    for (int round = 0; round < 5; ++round) {
        for (const auto& c : cases) {
            Device.Open(Tone(c.name, c.ms, c.format));
            EXPECT_NEAR(Device.Length(), c.ms, 3) << c.name;
        }
    }
}

TEST_F(GstMediaDeviceTest, FilesThatAreNotPlayableFailTheOpenQuickly) {
    const std::string good = Tone("good.wav", 500);
    WriteBytes(Path("text.mp3"), "This is a text file, not sound at all.\n");
    WriteBytes(Path("empty.wav"), "");
    WriteBytes(Path("noise.wav"), std::string(4096, '\x5A'));
    const std::string truncated = Tone("truncated.wav", 500);
    WriteBytes(truncated, std::string("RIFF\x24\x10\x00\x00WAVEfmt ", 16));
    const struct {
        std::string path;
        const char* text; // empty when only the failure matters
    } cases[] = {{Path("missing.wav"), "Resource not found."},
                 {Path("text.mp3"), ""},
                 {Path("empty.wav"), ""},
                 {Path("noise.wav"), ""},
                 {truncated, ""},
                 {Dir.path().toStdString(), ""},
                 {"", "No file name was given."}};
    for (const auto& c : cases) {
        Device.Open(good);
        Device.Play();
        QElapsedTimer clock;
        clock.start();
        try {
            Device.Open(c.path);
            ADD_FAILURE() << "opened " << c.path;
        } catch (const EMCIDeviceError& error) {
            EXPECT_FALSE(std::string(error.what()).empty()) << c.path;
            if (*c.text) {
                EXPECT_STREQ(error.what(), c.text) << c.path;
            }
        }
        EXPECT_LT(clock.elapsed(), 1000) << c.path;
        EXPECT_EQ(Device.Mode(), mpNotReady) << "the failed open closed what played: " << c.path;
    }
    RunFor(100);
    for (TMPNotifyValues notice : Notices)
        EXPECT_NE(notice, nvSuccessful);
}

} // namespace
