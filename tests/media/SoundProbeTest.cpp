// SPDX-License-Identifier: GPL-3.0-or-later
// The look at a hinted file: the answers it gives, and the one playbin it keeps for every look.
#include "media/SoundFiles.h"
#include "platform/gst/GstSoundProbe.h"
#include "platform/gst/GstSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

constexpr std::chrono::milliseconds Wait{3000};

class SoundProbe : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        gstsupport::InitialiseOnce();
    }
    std::string Path(const char* name) const { return (Dir.path() + u'/' + name).toStdString(); }
    std::string Check(const std::string& path) {
        gchar* uri = gst_filename_to_uri(path.c_str(), nullptr);
        const std::string text = uri ? uri : "";
        g_free(uri);
        return Probe.Check(path, text, Wait);
    }

    QTemporaryDir Dir;
    TSoundProbe Probe;
};

TEST_F(SoundProbe, EachFileGetsItsOwnAnswerWhateverWasLookedAtBefore) {
    const std::string sound = Path("sound.wav");
    WriteTone(sound, TSoundFormat::Wav, 200);
    const std::string aiff = Path("sound.aiff");
    WriteTone(aiff, TSoundFormat::Aiff, 200);
    const std::string damaged = Path("damaged.wav");
    WriteBytes(damaged, std::string(4000, 'x'));
    const std::string folder = Path("folder");
    ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("folder")));
    struct TCase {
        const char* Name;
        std::string File;
        bool Plays;
    };
    const TCase cases[] = {
        {"a WAV", sound, true},
        {"an AIFF", aiff, true},
        {"a file that only pretends to be sound", damaged, false},
        {"a missing file", Path("missing.wav"), false},
        {"a folder", folder, false},
    };
    // Every case twice, and the good WAV after each: a failed look must not spoil the next.
    for (int round = 0; round < 2; ++round)
        for (const TCase& each : cases) {
            SCOPED_TRACE(each.Name);
            EXPECT_EQ(Check(each.File).empty(), each.Plays);
            EXPECT_EQ(Check(sound), "");
        }
}

// A playbin built for each look leaves memory behind inside GStreamer every time, so a hint at
// every change of entry grew the program without end.
TEST_F(SoundProbe, FiveHundredLooksBuildOnePlaybin) {
    const std::string files[] = {Path("a.wav"), Path("b.wav")};
    for (const std::string& file : files)
        WriteTone(file, TSoundFormat::Wav, 100);
    const std::string damaged = Path("damaged.wav");
    WriteBytes(damaged, std::string(4000, 'x'));
    int answered = 0;
    for (int look = 0; look < 500; ++look) {
        const bool fails = look % 50 == 49;
        const std::string answer = Check(fails ? damaged : files[look % 2]);
        answered += answer.empty() != fails;
    }
    EXPECT_EQ(answered, 500);
    EXPECT_EQ(Probe.PlaybinsBuilt(), 1);
}

} // namespace
