// SPDX-License-Identifier: GPL-3.0-or-later
// Paths that would hold a read, and files whose demuxers once held the playlist: none of them
// may keep the device, or the window that waits on it, longer than the bounded wait.
#include "media/DeviceFixture.h"

#include <QElapsedTimer>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace {

using BlockingPaths = TDeviceFixture;

std::string ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Another process holds a write lease on the file: the kernel holds every open of it until
// the lease is given back (up to the lease break time, 45 s by default), as a stalled network
// file system would.
class TLeaseHolder {
public:
    explicit TLeaseHolder(const std::string& path) {
        int ready[2];
        if (pipe(ready) != 0 || pipe(FRelease) != 0)
            return;
        FChild = fork();
        if (FChild == 0) {
            // Told that its lease is being broken by a signal it must survive.
            signal(SIGIO, SIG_IGN);
            const int fd = open(path.c_str(), O_RDONLY);
            const char held = fd >= 0 && fcntl(fd, F_SETLEASE, F_WRLCK) == 0 ? '1' : '0';
            (void)!write(ready[1], &held, 1);
            char done = 0;
            (void)!read(FRelease[0], &done, 1);
            _exit(0);
        }
        char held = '0';
        if (FChild > 0 && read(ready[0], &held, 1) == 1)
            FHeld = held == '1';
        close(ready[0]);
        close(ready[1]);
    }
    ~TLeaseHolder() { Release(); }
    bool Held() const { return FHeld; }
    void Release() {
        if (FChild <= 0)
            return;
        const char done = 1;
        (void)!write(FRelease[1], &done, 1);
        waitpid(FChild, nullptr, 0);
        close(FRelease[0]);
        close(FRelease[1]);
        FChild = -1;
    }

private:
    int FRelease[2] = {-1, -1};
    pid_t FChild = -1;
    bool FHeld = false;
};

TEST_F(BlockingPaths, PathsThatAreNotRegularFilesFailAtOnceWithAClearText) {
    const std::string fifo = Path("x.wav");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string good = Tone("good.wav", 200);
    const struct {
        std::string path;
        const char* text;
    } cases[] = {{fifo, "The path names a pipe, not a file."},
                 {"/dev/zero", "The path names a device, not a file."},
                 {Dir.path().toStdString(), "The path names a folder, not a file."}};
    for (const auto& c : cases) {
        try {
            Device.Open(c.path);
            ADD_FAILURE() << "opened " << c.path;
        } catch (const EMCIDeviceError& error) {
            EXPECT_STREQ(error.what(), c.text);
        }
        EXPECT_EQ(Device.Mode(), mpNotReady);
        ExpectTheNextFilePlays(good);
    }
}

TEST_F(BlockingPaths, AnOpenThatBlocksFailsWithinTheBoundAndTheNextFilePlays) {
    const std::string held = Tone("held.wav", 300);
    const std::string good = Tone("good.wav", 200);
    TLeaseHolder lease(held);
    if (!lease.Held())
        GTEST_SKIP() << "this file system gives no leases";

    QElapsedTimer clock;
    clock.start();
    try {
        Device.Open(held);
        ADD_FAILURE() << "opened a file whose open cannot finish";
    } catch (const EMCIDeviceError& error) {
        EXPECT_STREQ(error.what(), "The medium did not become ready in time.");
    }
    // The bound is the contract here: far below the 45 s the open itself would wait.
    EXPECT_LT(clock.elapsed(), 2 * GstMediaDevice::OpenWaitMs);
    EXPECT_EQ(Device.Mode(), mpNotReady);
    ExpectTheNextFilePlays(good);

    // Once the read returns, the file plays like any other.
    lease.Release();
    ExpectTheNextFilePlays(held);
}

TEST_F(BlockingPaths, AiffOpensEveryTimeAfterOtherFiles) {
    const std::string wav = Tone("a.wav", 300);
    const std::string au = Tone("b.au", 200, TSoundFormat::Au);
    const std::string aiff = Tone("c.aiff", 500, TSoundFormat::Aiff);
    const std::string shortAiff = Tone("d.aif", 40, TSoundFormat::Aiff);
    int opened = 0;
    for (int round = 0; round < 150; ++round) {
        Device.Open(wav);
        Device.Open(au);
        for (const std::string& path : {aiff, shortAiff}) {
            try {
                Device.Open(path);
                opened += Device.Length() > 0 ? 1 : 0;
            } catch (const EMCIDeviceError& error) {
                ADD_FAILURE() << "round " << round << ": " << error.what();
            }
        }
    }
    EXPECT_EQ(opened, 300);
}

TEST_F(BlockingPaths, DamagedAiffFilesEnd) {
    const std::string whole = ReadBytes(Tone("whole.aiff", 1000, TSoundFormat::Aiff));
    std::string empty = ReadBytes(Tone("empty.aiff", 0, TSoundFormat::Aiff));
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {{"truncated.aiff", whole.substr(0, whole.size() / 2)},
                 {"empty-chunk.aiff", empty},
                 {"garbage-tail.aiff", whole + std::string(5000, '\x7F')}};
    for (const auto& c : cases) {
        const std::string path = Path(c.name);
        WriteBytes(path, c.bytes);
        const std::size_t before = Notices.size();
        ASSERT_NO_THROW(Device.Open(path)) << c.name;
        Device.Play();
        // Well before the stall watchdog would step in: the file ends by itself.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Notices.size() > before; }, 3000)) << c.name;
        EXPECT_EQ(Notices.back(), nvSuccessful) << c.name;
        EXPECT_EQ(Device.Mode(), mpStopped) << c.name;
    }
}

} // namespace
