// SPDX-License-Identifier: GPL-3.0-or-later
// Entries changed on a hint of the next file: the sound runs on without a gap, and the program
// sees the same notices as without one.
#include "media/DeviceFixture.h"

#include <QElapsedTimer>

#include <fstream>
#include <iterator>
#include <memory>

namespace {

constexpr int Rate = 22050;

std::string ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The samples of a WAV the tests wrote: everything after the 44-byte header.
std::string Pcm(const std::string& path) {
    return ReadBytes(path).substr(44);
}

class Gapless : public TDeviceFixture {
protected:
    void SetUp() override {
        TDeviceFixture::SetUp();
        Output = Path("out.raw");
        // Real time, as a sound card takes it, and every sample as it reaches the sink.
        Playlist = std::make_unique<GstMediaDevice>(
            "audioconvert dithering=none ! audio/x-raw,format=S16LE,channels=1,rate=" +
                std::to_string(Rate) + " ! filesink sync=true location=" + Output,
            "fakesink sync=true");
        Watch(*Playlist);
    }

    // Plays the files in order as the window does: each successful end opens the next, gives
    // the hint of the one after it and plays. Returns when the last has ended.
    void PlayInOrder(const std::vector<std::string>& files) {
        std::size_t next = 1;
        OnNotice = [&](TMPNotifyValues value) {
            if (value != nvSuccessful || next >= files.size())
                return;
            Playlist->Open(files[next]);
            Lengths.push_back(Playlist->Length());
            ++next;
            Playlist->SetNextHint(next < files.size() ? files[next] : std::string());
            Playlist->Play();
        };
        Playlist->Open(files[0]);
        Lengths.push_back(Playlist->Length());
        Playlist->SetNextHint(files.size() > 1 ? files[1] : std::string());
        Playlist->Play();
        ASSERT_TRUE(WaitForNotices(files.size(), 15000));
        RunFor(300); // nothing more may come
        OnNotice = nullptr;
        Playlist->Close();
    }

    std::string Output;
    std::unique_ptr<GstMediaDevice> Playlist;
    std::vector<int> Lengths;
};

TEST_F(Gapless, ThreeFilesGiveTheirSamplesEndToEndWithOneSuccessPerEnd) {
    const std::vector<std::string> files = {Tone("a.wav", 1300), Tone("b.wav", 1200),
                                            Tone("c.wav", 1250)};
    PlayInOrder(files);

    EXPECT_EQ(Notices, std::vector<TMPNotifyValues>(3, nvSuccessful));
    EXPECT_EQ(Lengths, (std::vector<int>{1300, 1200, 1250})) << "each entry its own length";
    const std::string played = ReadBytes(Output);
    const std::string expected = Pcm(files[0]) + Pcm(files[1]) + Pcm(files[2]);
    EXPECT_EQ(played.size() / 2, expected.size() / 2) << "samples at the sink";
    EXPECT_TRUE(played == expected) << "the output is the files' samples, end to end";
}

TEST_F(Gapless, OffEveryEntryIsOpenedAfresh) {
    const std::vector<std::string> files = {Tone("a.wav", 500), Tone("b.wav", 400),
                                            Tone("c.wav", 450)};
    Playlist->SetGapless(false);
    EXPECT_FALSE(Playlist->Gapless());
    PlayInOrder(files);

    EXPECT_EQ(Notices, std::vector<TMPNotifyValues>(3, nvSuccessful));
    EXPECT_EQ(Lengths, (std::vector<int>{500, 400, 450}));
    // Each open starts the sink over, so its file holds the last entry only.
    EXPECT_TRUE(ReadBytes(Output) == Pcm(files[2]));
}

TEST_F(Gapless, AHintThatWouldFailIsNotQueuedAndTheCurrentPlaysWhole) {
    const std::string current = Tone("a.wav", 1300);
    const std::string bad = Path("bad.wav");
    WriteBytes(bad, "This is a text file, not sound at all.\n");
    Playlist->Open(current);
    Playlist->SetNextHint(bad);
    Playlist->Play();
    ASSERT_TRUE(WaitForNotices(1, 5000));
    EXPECT_EQ(Notices, std::vector<TMPNotifyValues>{nvSuccessful});
    EXPECT_TRUE(ReadBytes(Output) == Pcm(current));
    EXPECT_THROW(Playlist->Open(bad), EMCIDeviceError) << "the failure comes with its own open";
}

TEST_F(Gapless, AnEndThatNobodyTakesOverStopsAtTheEnd) {
    const std::string first = Tone("a.wav", 1300);
    const std::string second = Tone("b.wav", 1200);
    Playlist->Open(first);
    Playlist->SetNextHint(second);
    Playlist->Play();
    ASSERT_TRUE(WaitForNotices(1, 5000));
    RunFor(300);
    EXPECT_EQ(Playlist->Mode(), mpStopped);
    EXPECT_EQ(Playlist->Position(), Playlist->Length());
    EXPECT_EQ(Playlist->Length(), 1300) << "still the entry that ended";

    // Played again, the entry that ended starts over; the next one is not heard.
    Playlist->Play();
    ASSERT_TRUE(WaitForNotices(2, 5000));
    EXPECT_EQ(Notices, std::vector<TMPNotifyValues>(2, nvSuccessful));
}

TEST_F(Gapless, ASeekWhileTheNextIsQueuedStaysWhereItWasSent) {
    const std::string first = Tone("a.wav", 1300);
    const std::string second = Tone("b.wav", 1200);
    Playlist->Open(first);
    Playlist->SetNextHint(second);
    Playlist->Play();
    // Past the point where playbin asks for the next file.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Playlist->Position() > 600; }, 5000));
    Playlist->Seek(300);
    EXPECT_EQ(Playlist->Mode(), mpStopped);
    EXPECT_NEAR(Playlist->Position(), 300, 2);
    Playlist->Play();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Playlist->Position() > 400; }, 3000))
        << "the seek did not stall the pipeline";
    ASSERT_TRUE(WaitForNotices(2, 5000));
    EXPECT_EQ(Notices, (std::vector<TMPNotifyValues>{nvAborted, nvSuccessful}));
}

// After a seek, wherever it lands, the entry still runs on into the hinted one without an
// open between them: the samples from the seek's point on, then the next file's, end to end.
TEST_F(Gapless, AfterASeekTheEntryStillRunsOnIntoTheNext) {
    const std::string first = Tone("a.wav", 3000);
    const std::string second = Tone("b.wav", 1200);
    struct TCase {
        const char* Name;
        int SeekMs;
    };
    for (const TCase& c : {TCase{"far from the end", 500}, TCase{"in the last 1.5 s", 2000},
                           TCase{"in the last second", 2400}, TCase{"just before the end", 2900}}) {
        Notices.clear();
        OnNotice = [&](TMPNotifyValues value) {
            if (value != nvSuccessful || Notices.size() > 1)
                return;
            Playlist->Open(second);
            Playlist->SetNextHint({});
            Playlist->Play();
        };
        Playlist->Open(first);
        Playlist->SetNextHint(second);
        Playlist->Seek(c.SeekMs);
        Playlist->Play();
        ASSERT_TRUE(WaitForNotices(2, 8000)) << c.Name;
        OnNotice = nullptr;
        Playlist->Close();
        EXPECT_EQ(Notices, std::vector<TMPNotifyValues>(2, nvSuccessful)) << c.Name;
        const std::string played = ReadBytes(Output);
        const std::string expected =
            Pcm(first).substr(static_cast<std::size_t>(c.SeekMs) * Rate / 1000 * 2) + Pcm(second);
        EXPECT_EQ(played.size() / 2, expected.size() / 2) << c.Name << ": samples at the sink";
        EXPECT_TRUE(played == expected) << c.Name << ": the samples run on from the seek";
    }
}

// A seek close to the end while the entry plays, as a slider dragged there does: played on
// from there, the entry still runs on into the hinted one.
TEST_F(Gapless, ASeekCloseToTheEndWhilePlayingStillRunsOnIntoTheNext) {
    const std::string first = Tone("a.wav", 3000);
    const std::string second = Tone("b.wav", 1200);
    OnNotice = [&](TMPNotifyValues value) {
        if (value != nvSuccessful || Notices.size() > 2)
            return;
        Playlist->Open(second);
        Playlist->SetNextHint({});
        Playlist->Play();
    };
    Playlist->Open(first);
    Playlist->SetNextHint(second);
    Playlist->Play();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Playlist->Position() > 300; }, 5000));
    Playlist->Seek(2600);
    Playlist->Play();
    ASSERT_TRUE(WaitForNotices(3, 8000));
    OnNotice = nullptr;
    Playlist->Close();
    EXPECT_EQ(Notices, (std::vector<TMPNotifyValues>{nvAborted, nvSuccessful, nvSuccessful}));
    const std::string played = ReadBytes(Output);
    const std::string tail = Pcm(first).substr(2600 * Rate / 1000 * 2) + Pcm(second);
    ASSERT_GE(played.size(), tail.size());
    EXPECT_TRUE(played.compare(played.size() - tail.size(), tail.size(), tail) == 0)
        << "the entry's last 400 ms, then the next file's samples";
}

// The hand-over is told when the next file's first sample is rendered, not when its start
// passes the last samples of the playing one on their way to the sink: a low rate makes each
// buffer long, so a notice sent as the last one is taken would come that much early.
TEST_F(Gapless, TheTakeOverOfAQueuedFileIsToldWhenItsFirstSampleIsRendered) {
    const std::string first = Path("a.wav");
    WriteTone(first, TSoundFormat::Wav, 2000, 8000);
    const std::string second = Path("b.wav");
    WriteTone(second, TSoundFormat::Wav, 1000, 8000);
    GstMediaDevice device("fakesink sync=true", "fakesink sync=true");
    Watch(device);
    device.Open(first);
    device.SetNextHint(second);
    QElapsedTimer played;
    qint64 toldAfter = -1;
    OnNotice = [&](TMPNotifyValues value) {
        if (toldAfter < 0 && value == nvSuccessful)
            toldAfter = played.elapsed();
    };
    played.start();
    device.Play();
    ASSERT_TRUE(WaitForNotices(1, 5000));
    OnNotice = nullptr;
    EXPECT_EQ(Notices.front(), nvSuccessful);
    // The sink renders each sample a fixed latency after its time; a small tolerance is left
    // for the event loop.
    EXPECT_GE(toldAfter, 2000 - 50) << "the first entry's end was told before it was heard";
    device.Close();
}

} // namespace

// Every hinted file is looked at before it may be queued; a playbin built for each look left
// memory behind inside GStreamer every time, so each Next grew the program for good.
TEST_F(Gapless, FiveHundredHintedNextsLookAtTheirFilesOnOnePlaybin) {
    const std::string files[] = {Tone("a.wav", 300), Tone("b.wav", 300), Tone("c.wav", 300)};
    for (int next = 0; next < 500; ++next) {
        Device.Open(files[next % 3]);
        Device.SetNextHint(files[(next + 1) % 3]);
        Device.Play();
    }
    EXPECT_EQ(Device.HintPlaybinsBuilt(), 1);
    bool ended = false;
    OnNotice = [&ended](TMPNotifyValues value) { ended = ended || value == nvSuccessful; };
    EXPECT_TRUE(QTest::qWaitFor([&ended] { return ended; }, 5000)) << "the last entry ends";
    OnNotice = nullptr;
}
