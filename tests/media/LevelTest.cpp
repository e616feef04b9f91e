// SPDX-License-Identifier: GPL-3.0-or-later
// The level of what reaches the sink: the volume, mute and ReplayGain, kept across entries.
#include "media/DeviceFixture.h"

#include <gst/gst.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

constexpr int ToneAmplitude = 8000; // what WriteTone writes

// The file is raw little-endian 16-bit audio: bytes 40 1F make 0x1F40, which is 8000. Each byte
// passes through unsigned char, or a low byte of 0x80 and above would extend its sign over the
// high one. An odd last byte is dropped, and a file that cannot be read gives no samples, hence a
// peak of 0.
std::vector<std::int16_t> Samples(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::vector<std::int16_t> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                               (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return samples;
}

// Widening to int before abs keeps -32768 representable as 32768. A start at or past the end gives
// 0, so callers that subtract from the size check it first: the subtraction is unsigned and would
// wrap.
int Peak(const std::vector<std::int16_t>& samples, std::size_t from = 0) {
    int peak = 0;
    for (std::size_t i = from; i < samples.size(); ++i)
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    return peak;
}

// The ratio is one of amplitudes, hence 20 and not 10: 0.5 gives about -6.02 dB, and 0 gives minus
// infinity.
double Db(double ratio) {
    return 20 * std::log10(ratio);
}

// Writes a file through a GStreamer pipeline, for media the tests cannot write by hand.
void Encode(const std::string& description) {
    GError* error = nullptr;
    // gst_parse_launch can hand back a pipeline and still set the error, so both are checked.
    GstElement* pipeline = gst_parse_launch(description.c_str(), &error);
    ASSERT_TRUE(pipeline && !error) << (error ? error->message : "");
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(pipeline);
    // Null comes back when ten seconds pass without either message, so the pointer is tested
    // before its type. Waiting for the end of stream lets filesink take the last of the data
    // before the pipeline is taken down.
    GstMessage* end = gst_bus_timed_pop_filtered(
        bus, 10 * GST_SECOND, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    ASSERT_TRUE(end && GST_MESSAGE_TYPE(end) == GST_MESSAGE_EOS);
    gst_message_unref(end);
    gst_object_unref(bus);
    // An element has to be back in the NULL state before its last reference goes.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
}

// Runs a device whose audio branch ends in a raw file instead of a sound card, so the tests can
// measure the samples that came out. Tests play through Sink and read Output once it is closed.
class Level : public TDeviceFixture {
protected:
    void SetUp() override {
        TDeviceFixture::SetUp();
        Output = Path("out.raw");
        // The fixed format is the one Samples decodes, and dithering is off so that no noise
        // shifts a peak. With sync=true the file grows at playing speed, and unbuffered writing
        // lets Written see the bytes as they arrive.
        Sink = std::make_unique<GstMediaDevice>(
            "audioconvert dithering=none ! audio/x-raw,format=S16LE,channels=1,rate=22050 ! "
            "filesink sync=true buffer-mode=unbuffered location=" +
                Output,
            "fakesink sync=true");
        Watch(*Sink);
    }
    // Plays path to its end and gives the peak that reached the sink.
    int PlayedPeak(const std::string& path) {
        // Notices pile up over a whole test, so the wait is for one more than there were.
        // Comparing the peaks of successive calls counts on the output starting over with each
        // Open that follows a Close.
        const std::size_t before = Notices.size();
        Sink->Open(path);
        Sink->Play();
        EXPECT_TRUE(WaitForNotices(before + 1, 5000));
        Sink->Close();
        return Peak(Samples(Output));
    }
    // A FLAC at 0.3 of full scale, tagged with a track gain when gain is given; buffers of
    // 1024 samples at 22.05 kHz.
    std::string Flac(const char* name, const char* tags, int buffers = 30) {
        // 30 buffers of 1024 samples last about 1.39 s. The sine peaks near 0.3 * 32767 = 9830,
        // which is why callers expect more than 9000 from an untouched file. Null tags leave
        // taginject out altogether.
        const std::string path = Path(name);
        Encode("audiotestsrc num-buffers=" + std::to_string(buffers) +
               " samplesperbuffer=1024 volume=0.3 ! "
               "audio/x-raw,format=S16LE,rate=22050,channels=1 ! " +
               (tags ? std::string("taginject tags=\"") + tags + "\" ! " : std::string()) +
               "flacenc ! filesink location=" + path);
        return path;
    }

    // How much has reached the sink so far, in bytes.
    std::uintmax_t Written() const {
        // The overload with an error code does not throw, so an output that does not exist yet
        // counts as 0 bytes.
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(Output, error);
        return error ? 0 : size;
    }

    std::string Output;
    std::unique_ptr<GstMediaDevice> Sink;
};

TEST_F(Level, TheOutputFollowsTheCubeOfTheSliderAndStaysAcrossEntries) {
    const std::string first = Tone("a.wav", 300);
    const std::string second = Tone("b.wav", 250);
    const struct {
        double slider;
        // The slider cubed: 0.5 gives 0.125, a peak of 1000 out of 8000, and 0.25 gives 0.015625,
        // a peak of 125. The tolerance of 2 below takes up rounding.
        double gain;
    } cases[] = {{1.0, 1.0}, {0.5, 0.125}, {0.25, 0.015625}, {0.0, 0.0}};
    for (const auto& c : cases) {
        Sink->SetVolume(c.slider);
        EXPECT_EQ(Sink->Volume(), c.slider);
        // The volume is set once for both files, so the second one shows that an Open does not
        // reset it.
        for (const std::string& path : {first, second})
            EXPECT_NEAR(PlayedPeak(path), ToneAmplitude * c.gain, 2) << c.slider << " " << path;
    }
    Sink->SetVolume(0.5);
    EXPECT_NEAR(Db(PlayedPeak(first) / double(ToneAmplitude)), -18.1, 0.05);
}

TEST_F(Level, MuteGivesSilenceAndUnmuteTheLevelAgain) {
    const std::string tone = Tone("a.wav", 300);
    Sink->SetVolume(0.5);
    Sink->SetMuted(true);
    EXPECT_TRUE(Sink->Muted());
    EXPECT_EQ(PlayedPeak(tone), 0);
    Sink->SetMuted(false);
    // The slider was set to 0.5 before muting, and 0.5 cubed is an eighth: unmuting brings back
    // that level, not full volume.
    EXPECT_NEAR(PlayedPeak(tone), ToneAmplitude / 8, 2);
}

TEST_F(Level, TrackGainPlaysTaggedFilesAtTheirGainAndUntaggedAfterThemAtTheFallback) {
    const std::string tagged =
        Flac("tagged.flac", "replaygain-track-gain=-6.0,replaygain-track-peak=0.3");
    const std::string untagged = Tone("untagged.wav", 1300);
    const int taggedPeak = PlayedPeak(tagged); // ReplayGain off: as written
    ASSERT_GT(taggedPeak, 9000);

    Sink->SetReplayGain({TReplayGainMode::Track, 0, -3});
    EXPECT_NEAR(Db(PlayedPeak(tagged) / double(taggedPeak)), -6.0, 0.1);
    // The untagged file follows without a gap, in the same stream as the tagged one.
    const std::size_t before = Notices.size();
    // The notice is already counted when this runs, so the condition holds for the tagged file's
    // end only. Without it the untagged file's own end would open it again.
    OnNotice = [&](TMPNotifyValues value) {
        if (value == nvSuccessful && Notices.size() == before + 1) {
            Sink->Open(untagged);
            Sink->Play();
        }
    };
    Sink->Open(tagged);
    Sink->SetNextHint(untagged);
    Sink->Play();
    ASSERT_TRUE(WaitForNotices(before + 2, 8000));
    // The handler refers to locals of this test, so it is taken off before they go.
    OnNotice = nullptr;
    Sink->Close();
    const std::vector<std::int16_t> both = Samples(Output);
    // 28665 samples. An output longer than that must still hold the tagged file's part too, so the
    // check below also shows that the second Open did not start the file over.
    const std::size_t untaggedSamples = 22050 * 1300 / 1000;
    ASSERT_GT(both.size(), untaggedSamples);
    // Only the last half of the untagged file is measured, well clear of the join. At -3 dB its
    // peak is about 5660.
    EXPECT_NEAR(Db(Peak(both, both.size() - untaggedSamples / 2) / double(ToneAmplitude)), -3.0,
                0.1)
        << "the untagged file at the fallback gain, not the tagged file's";
}

TEST_F(Level, AChangeOfReplayGainModeAppliesToThePlayingEntryAtOnce) {
    // 2.8 s, tagged 6 dB down as a track and 9 dB down in its album.
    const std::string tagged = Flac("long.flac",
                                    "replaygain-track-gain=-6.0,replaygain-track-peak=0.3,"
                                    "replaygain-album-gain=-9.0,replaygain-album-peak=0.3",
                                    60);
    const int asWritten = PlayedPeak(tagged);
    ASSERT_GT(asWritten, 9000);
    // Each case starts the entry in one mode and switches while it plays; the expected level is
    // that of the second mode.
    const struct {
        TReplayGainMode from, to;
        double lastSecondDb; // against the file as written
    } cases[] = {{TReplayGainMode::Track, TReplayGainMode::Off, 0.0},
                 {TReplayGainMode::Off, TReplayGainMode::Track, -6.0},
                 {TReplayGainMode::Off, TReplayGainMode::Album, -9.0},
                 {TReplayGainMode::Album, TReplayGainMode::Track, -6.0}};
    for (const auto& c : cases) {
        Sink->SetReplayGain({c.from, 0, 0});
        const std::size_t before = Notices.size();
        Sink->Open(tagged);
        Sink->Play();
        // The switch comes early in the 2.8 s entry, so the last second, from about 1.8 s on,
        // should hold only sound at the new level.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Sink->Position() > 600; }, 5000));
        Sink->SetReplayGain({c.to, 0, 0});
        ASSERT_TRUE(WaitForNotices(before + 1, 8000));
        Sink->Close();
        const std::vector<std::int16_t> heard = Samples(Output);
        ASSERT_GT(heard.size(), 22050u);
        // 22050 samples are one second at the sink's rate.
        EXPECT_NEAR(Db(Peak(heard, heard.size() - 22050) / double(asWritten)), c.lastSecondDb, 0.2)
            << "the entry's last second after a change from mode " << static_cast<int>(c.from)
            << " to " << static_cast<int>(c.to);
    }
}

TEST_F(Level, AFailedOpenEndsTheEntryThatWasPlayingAndNothingPlaysAfterIt) {
    const std::string playing = Tone("playing.wav", 4000);
    const std::string deleted = Tone("deleted.wav", 1000);
    // The path was valid a moment ago, so the Open below fails for the missing file alone.
    std::filesystem::remove(deleted);
    Sink->Open(playing);
    Sink->Play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Sink->Position() > 300; }, 5000));
    EXPECT_THROW(Sink->Open(deleted), EMCIDeviceError);
    EXPECT_EQ(Sink->Mode(), mpNotReady);
    // Anything still playing would show: at 22050 samples of two bytes a second, 500 ms adds about
    // 22 KB.
    const std::uintmax_t afterOpen = Written();
    RunFor(500);
    EXPECT_EQ(Written(), afterOpen) << "the entry before the failed open went on playing";
    Sink->Stop();
    const std::uintmax_t afterStop = Written();
    RunFor(300);
    EXPECT_EQ(Written(), afterStop) << "Stop left something playing";
    // The device still plays what opens next.
    EXPECT_NEAR(PlayedPeak(Tone("next.wav", 300)), ToneAmplitude, 2);
}

} // namespace
