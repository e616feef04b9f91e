// SPDX-License-Identifier: GPL-3.0-or-later
// Files in folders deeper than the longest path the system opens at once (PATH_MAX): the device
// opens and plays them as any other, and the window keeps and plays them.
#include "media/DeviceFixture.h"
#include "support/FakeDialogs.h"
#include "support/TempTree.h"

#include "app/MPlay.h"
#include "core/media/TMediaPlayer.h"
#include "core/rows/TListItems.h"
#include "fileviews/FileListView.h"
#include "platform/app/TApplication.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

namespace {

constexpr int Depth = 3000;
constexpr int Rate = 22050;

std::string ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class LongPath : public TDeviceFixture {
protected:
    // Tones of the given names and lengths at the bottom of a chain of Depth folders, written
    // beside the chain and moved down relative to the deepest folder. Returns their paths.
    std::vector<std::string> DeepTones(const std::vector<std::pair<const char*, int>>& tones) {
        std::vector<std::string> paths;
        Deepest = Disk.Chain(Depth, [&](int fd, int level, const std::string& path) {
            if (level != Depth)
                return;
            for (const auto& [name, ms] : tones) {
                const std::string shallow = Tone(name, ms);
                Samples[name] = ReadBytes(shallow).substr(44); // after the WAV header
                ASSERT_EQ(::renameat(AT_FDCWD, shallow.c_str(), fd, name), 0)
                    << name << ": " << std::strerror(errno);
                paths.push_back(path + '/' + name);
            }
        });
        EXPECT_GT(Deepest.size(), std::size_t{PATH_MAX});
        return paths;
    }
    // Descriptors this process holds, so that a test can see the device gives back its own.
    static int OpenDescriptors() {
        int count = 0;
        for (int fd = 0; fd < 1024; ++fd)
            count += ::fcntl(fd, F_GETFD) != -1 ? 1 : 0;
        return count;
    }

    TTempTree Disk;
    std::string Deepest;
    // The samples of each deep tone, by its name.
    std::map<std::string, std::string> Samples;
};

TEST_F(LongPath, AFileBeyondTheLongestPathOpensHasItsLengthAndPlaysToItsEnd) {
    const std::vector<std::string> files = DeepTones({{"a.wav", 400}});
    ASSERT_EQ(files.size(), 1u);
    // The pipeline's own descriptors come with its first medium and stay.
    ExpectTheNextFilePlays(Tone("first.wav", 100));
    Device.Close();
    Notices.clear();
    const int before = OpenDescriptors();
    ASSERT_NO_THROW(Device.Open(files[0]));
    EXPECT_EQ(Device.Length(), 400);
    EXPECT_EQ(Device.Mode(), mpStopped);
    Device.Play();
    ASSERT_TRUE(WaitForNotices(1, 5000));
    RunFor(200);
    EXPECT_EQ(Notices, std::vector<TMPNotifyValues>{nvSuccessful}) << "one end, one notice";
    EXPECT_EQ(Device.Position(), Device.Length());

    // Played again from its end, it starts over and ends once more.
    Device.Play();
    ASSERT_TRUE(WaitForNotices(2, 5000));
    EXPECT_EQ(Notices, std::vector<TMPNotifyValues>(2, nvSuccessful));
    Device.Close();
    EXPECT_EQ(OpenDescriptors(), before) << "the folder is let go with the medium";

    EXPECT_THROW(Device.Open(Deepest + "/missing.wav"), EMCIDeviceError);
    ExpectTheNextFilePlays(Tone("shallow.wav", 200));
}

// The next file, hinted while one plays, is looked at and queued through its folder too.
TEST_F(LongPath, AHintedFileBeyondTheLongestPathIsTakenOverAtTheEnd) {
    const std::vector<std::string> files = DeepTones({{"a.wav", 1300}, {"b.wav", 1200}});
    ASSERT_EQ(files.size(), 2u);
    // Every sample as it reaches the sink: an open afresh would start the output over.
    const std::string output = Path("out.raw");
    GstMediaDevice device(
        "audioconvert dithering=none ! audio/x-raw,format=S16LE,channels=1,rate=" +
            std::to_string(Rate) + " ! filesink sync=true location=" + output,
        "fakesink sync=true");
    Watch(device);
    std::vector<int> lengths;
    OnNotice = [&](TMPNotifyValues value) {
        if (value != nvSuccessful || !lengths.empty())
            return;
        device.Open(files[1]);
        lengths.push_back(device.Length());
        device.SetNextHint({});
        device.Play();
    };
    device.Open(files[0]);
    device.SetNextHint(files[1]);
    device.Play();
    ASSERT_TRUE(WaitForNotices(2, 10000));
    RunFor(300);
    OnNotice = nullptr;
    device.Close();
    EXPECT_EQ(Notices, std::vector<TMPNotifyValues>(2, nvSuccessful));
    EXPECT_EQ(lengths, std::vector<int>{1200}) << "the second file became the medium";
    EXPECT_TRUE(ReadBytes(output) == Samples["a.wav"] + Samples["b.wav"])
        << "the second file ran on from the first without an open of its own";
}

// The window on the real device: the files at the bottom of the chain dropped on the playlist
// each get a row, and the first of them plays rather than being dropped as one that fails.
TEST_F(LongPath, FilesDroppedOnTheWindowAreAllKeptAndTheFirstPlays) {
    const std::vector<std::string> files =
        DeepTones({{"a.wav", 2000}, {"b.wav", 300}, {"c.wav", 300}});
    ASSERT_EQ(files.size(), 3u);
    TFakeDialogs dialogs;
    TApplication::Instance()->SetDialogs(&dialogs);
    {
        const TConfigFolder config(Path("config"));
        TKestrova window(TKestrovaServices{config, &dialogs, &Device});
        window.FileList->OnFileDrop(files, 5, 5);
        const TListItems& rows = *window.FileList->Items();
        ASSERT_EQ(rows.Count(), 3);
        for (int i = 0; i < rows.Count(); ++i)
            EXPECT_EQ(rows.Item(i)->SubItem(0), files[static_cast<std::size_t>(i)]);
        ASSERT_NE(window.FileList->PlayingItem(), nullptr);
        EXPECT_EQ(window.FileList->PlayingItem()->Index(), 0);
        EXPECT_EQ(window.MediaPlayer1->Mode(), mpPlaying);
        EXPECT_EQ(window.MediaPlayer1->FileName(), files[0]);
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Kestrova v1.1 [a.wav]"));
    }
    TApplication::Instance()->SetDialogs(nullptr);
}

} // namespace
