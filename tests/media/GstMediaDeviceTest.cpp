// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/DeviceFixture.h"
#include "support/ThreadRefusal.h"

#include <QElapsedTimer>

#include <memory>
#include <vector>

namespace {

using GstMediaDeviceTest = TDeviceFixture;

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

    QElapsedTimer clock;
    clock.start();
    Device.Play();
    EXPECT_EQ(Device.Mode(), mpPlaying);
    ASSERT_TRUE(WaitForNotices(1, 5000));
    ASSERT_EQ(Notices, std::vector<TMPNotifyValues>{nvSuccessful});
    EXPECT_GE(clock.elapsed(), 350) << "the end comes after the entry has played";
    RunFor(200);
    EXPECT_EQ(Notices.size(), 1u) << "one end, one notice";
    EXPECT_EQ(Device.Mode(), mpStopped);
    EXPECT_EQ(Device.Position(), Device.Length());

    // At the end, play rewinds: the whole entry plays again.
    Device.Play();
    EXPECT_EQ(Device.Mode(), mpPlaying);
    EXPECT_LT(Device.Position(), 300);
    WaitForNotices(2, 5000);
    EXPECT_EQ(Notices, (std::vector<TMPNotifyValues>{nvSuccessful, nvSuccessful}));
}

TEST_F(GstMediaDeviceTest, StopKeepsThePositionAndPlayResumesThere) {
    Device.Open(Tone("stop.wav", 1000));
    Device.Play();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Device.Position() > 100; }, 3000));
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
    EXPECT_GE(Device.Position(), stoppedAt) << "the rest plays, not the whole";
    EXPECT_TRUE(QTest::qWaitFor([&] { return Device.Position() > stoppedAt; }, 3000));
    WaitForNotices(2, 5000);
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
    ASSERT_TRUE(QTest::qWaitFor([this] { return Device.Position() > 650; }, 3000));
    Device.Seek(200);
    EXPECT_EQ(Device.Mode(), mpStopped);
    EXPECT_NEAR(Device.Position(), 200, 2);
    RunFor(100);
    EXPECT_NEAR(Device.Position(), 200, 2);
    EXPECT_EQ(Notices, std::vector<TMPNotifyValues>{nvAborted});

    Device.Seek(5000); // past the end: held at the end
    EXPECT_EQ(Device.Position(), Device.Length());
}

// A seek to the very end leaves nothing to play: the play after it ends the entry as its natural
// end does, at once and without starting over, and the play after that starts it over. The track
// bar's right end and a remote's position of the whole length both ask for exactly this; a
// playing entry with a next file hinted once stalled there for good.
TEST_F(GstMediaDeviceTest, PlayFromASeekToTheEndEndsTheEntry) {
    const struct {
        const char* name;
        bool playingBefore;
        bool hinted;
        int past; // how far past the length the seek asks for
    } cases[] = {{"stopped.wav", false, false, 0},
                 {"playing.wav", true, false, 0},
                 {"hinted.wav", true, true, 0},
                 {"beyond.wav", true, true, 500}};
    const std::string next = Tone("next.wav", 1000);
    for (const auto& c : cases) {
        Notices.clear();
        // Long enough that an entry started over could not end within the wait.
        Device.Open(Tone(c.name, 10000));
        if (c.hinted)
            Device.SetNextHint(next);
        std::vector<TMPNotifyValues> expected;
        if (c.playingBefore) {
            Device.Play();
            ASSERT_TRUE(QTest::qWaitFor([this] { return Device.Position() > 50; }, 3000));
            expected.push_back(nvAborted);
        }
        Device.Seek(Device.Length() + c.past);
        EXPECT_EQ(Device.Position(), Device.Length()) << c.name;
        int positionAtEnd = -1;
        OnNotice = [&](TMPNotifyValues value) {
            if (value == nvSuccessful)
                positionAtEnd = Device.Position();
        };
        Device.Play();
        EXPECT_EQ(Device.Position(), Device.Length()) << "nothing starts over: " << c.name;
        expected.push_back(nvSuccessful);
        EXPECT_TRUE(WaitForNotices(expected.size(), 3000)) << c.name;
        OnNotice = nullptr;
        RunFor(100);
        EXPECT_EQ(Notices, expected) << c.name;
        EXPECT_EQ(positionAtEnd, Device.Length()) << c.name;
        EXPECT_EQ(Device.Mode(), mpStopped) << c.name;
        EXPECT_EQ(Device.Position(), Device.Length()) << c.name;

        Device.Play();
        EXPECT_LT(Device.Position(), 300) << "after its end the entry plays again: " << c.name;
        EXPECT_TRUE(QTest::qWaitFor([this] { return Device.Position() > 300; }, 3000)) << c.name;
        Device.Stop();
        expected.push_back(nvAborted);
        EXPECT_TRUE(WaitForNotices(expected.size(), 2000)) << c.name;
        EXPECT_EQ(Notices, expected) << c.name;
    }
}

TEST_F(GstMediaDeviceTest, PlayDuringAPlaySupersedesIt) {
    Device.Open(Tone("twice.wav", 300));
    Device.Play();
    Device.Play();
    WaitForNotices(2, 4000);
    EXPECT_EQ(Notices, (std::vector<TMPNotifyValues>{nvSuperseded, nvSuccessful}));
}

TEST_F(GstMediaDeviceTest, OpenDuringAPlayClosesItWithoutSuccess) {
    const std::string first = Tone("first.wav", 200);
    const std::string second = Tone("second.wav", 1000);
    Device.Open(first);
    Device.Play();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Device.Position() > 50; }, 3000));
    Device.Open(second);
    WaitForNotices(1, 2000);
    RunFor(300);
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
        try {
            Device.Open(c.path);
            ADD_FAILURE() << "opened " << c.path;
        } catch (const EMCIDeviceError& error) {
            EXPECT_FALSE(std::string(error.what()).empty()) << c.path;
            if (*c.text) {
                EXPECT_STREQ(error.what(), c.text) << c.path;
            }
            EXPECT_STRNE(error.what(), "The medium did not become ready in time.")
                << "the file itself failed, before the wait ran out: " << c.path;
        }
        EXPECT_EQ(Device.Mode(), mpNotReady) << "the failed open closed what played: " << c.path;
    }
    RunFor(100);
    for (TMPNotifyValues notice : Notices)
        EXPECT_NE(notice, nvSuccessful);
}

// Closing the medium and letting the device go each run on a thread of their own. Where none can
// be started they run on the caller's, as at a program's end on a machine out of threads:
// the device still closes and goes, instead of ending the program.
TEST_F(GstMediaDeviceTest, CloseAndTheDevicesEndWorkWithoutAThreadForThem) {
    const std::string tone = Tone("tone.wav", 2000);
    for (const bool closeFirst : {true, false}) {
        SCOPED_TRACE(closeFirst ? "closed, then let go" : "let go while open");
        auto device = std::make_unique<GstMediaDevice>("fakesink sync=true", "fakesink sync=true");
        device->Open(tone);
        ASSERT_EQ(device->Mode(), mpStopped);
        TThreadRefusal refusal;
        if (closeFirst) {
            device->Close();
            EXPECT_EQ(device->Mode(), mpNotReady);
        }
        device.reset();
        EXPECT_GT(refusal.Refused(), 0);
    }
}

} // namespace
