// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fs/FileIo.h"
#include "core/formats/TextLines.h"
#include "core/text/Exceptions.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <random>
#include <set>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Gives each test an empty temporary folder of its own, with helpers that build paths in it and
// look at what a save left behind. Paths are handled as plain bytes, so names that are not UTF-8
// reach the system unchanged.
class FileSaving : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }
    // Qt's own removal skips names that are not UTF-8, so the folder is emptied here.
    void TearDown() override {
        // Names() returns a finished set, so removing entries does not disturb a directory scan in
        // progress. What unlink refuses is taken for a folder, and rmdir removes it only if it is
        // empty.
        for (const std::string& name : Names()) {
            if (::unlink(Path(name).c_str()) != 0)
                ::rmdir(Path(name).c_str());
        }
    }
    std::string Path(const std::string& name) const {
        return Dir.path().toStdString() + "/" + name;
    }
    // The names in the folder, hidden ones too.
    std::set<std::string> Names() const {
        // A set makes the result independent of the order in which the system lists the entries.
        std::set<std::string> names;
        DIR* dir = ::opendir(Dir.path().toStdString().c_str());
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.insert(name);
        }
        ::closedir(dir);
        return names;
    }
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole text is returned.
    static std::string NameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }
    // Uses lstat so that a link is reported as a link and not as what it points to. A path that
    // does not exist leaves the zeroed structure, so its mode is 0 and matches no file type.
    static mode_t Mode(const std::string& path) {
        struct stat info {};
        ::lstat(path.c_str(), &info);
        return info.st_mode;
    }

    // Its destructor runs after TearDown, when the folder is already empty.
    QTemporaryDir Dir;
};

// What an operation raised: its type and text, or "" when it raised nothing.
std::string Raised(const std::function<void()>& operation) {
    // Type and text are joined in one string so that a table can state both. An exception of
    // another type is not caught and goes on to the caller, where it fails the test.
    try {
        operation();
    } catch (const EFCreateError& error) {
        return std::string("EFCreateError: ") + error.what();
    } catch (const EFOpenError& error) {
        return std::string("EFOpenError: ") + error.what();
    } catch (const EInOutError& error) {
        return std::string("EInOutError: ") + error.what();
    }
    return "";
}

// Saves through plain names, links and chains of links, then checks the file at the end of the
// chain: new bytes, expected mode, and no temporary file left.
TEST_F(FileSaving, ASaveReplacesTheLinksTargetKeepsItsModeAndTakesTheLongestNames) {
    // The long names are 251 + 4 = 255 bytes, the usual limit for one name on Linux, and 245 + 4 =
    // 249. A temporary name made by appending to the full name would not fit for the first, and
    // for the second only with a short addition.
    const struct {
        const char* name;
        std::string written; // the path the save is given
        std::string target;  // the file that must hold the bytes afterwards
        // Runs just before the case's save, so each case builds the files and links it needs
        // itself.
        std::function<void()> prepare;
        mode_t mode; // the mode the target must have afterwards
    } cases[] = {
        {"a new file gets rw-r--r-- less the umask", Path("new.mpl"), Path("new.mpl"), [] {}, 0644},
        {"an old file keeps its mode", Path("kept.mpl"), Path("kept.mpl"),
         [this] {
             ReplaceFile(Path("kept.mpl"), "old");
             ::chmod(Path("kept.mpl").c_str(), 0600);
         },
         0600},
        {"through a relative link", Path("link.mpl"), Path("real.mpl"),
         [this] {
             ReplaceFile(Path("real.mpl"), "old");
             ::symlink("real.mpl", Path("link.mpl").c_str());
         },
         0644},
        {"through a chain of links, one absolute", Path("chain.mpl"), Path("end.mpl"),
         [this] {
             ::symlink(Path("middle.mpl").c_str(), Path("chain.mpl").c_str());
             ::symlink("end.mpl", Path("middle.mpl").c_str());
         },
         0644},
        {"a dangling link gets its target", Path("dangling.mpl"), Path("made.mpl"),
         [this] { ::symlink("made.mpl", Path("dangling.mpl").c_str()); }, 0644},
        {"a name of 255 bytes, replaced", Path(std::string(251, 'n') + ".mpl"),
         Path(std::string(251, 'n') + ".mpl"),
         [this] { ReplaceFile(Path(std::string(251, 'n') + ".mpl"), "old"); }, 0644},
        {"a name of 249 bytes, replaced", Path(std::string(245, 'm') + ".flt"),
         Path(std::string(245, 'm') + ".flt"),
         [this] { ReplaceFile(Path(std::string(245, 'm') + ".flt"), "old"); }, 0644},
        {"a name that is not UTF-8", Path("caf\xE9\x01.mpl"), Path("caf\xE9\x01.mpl"),
         [this] { ReplaceFile(Path("caf\xE9\x01.mpl"), "old"); }, 0644},
    };
    // The expected 0644 depends on the umask, which belongs to the whole process: with 077 a new
    // file would get 0600. The old value is put back after the loop.
    const mode_t umaskNow = ::umask(022);
    for (const auto& c : cases) {
        c.prepare();
        // Has to be read before the save, because afterwards it could no longer tell whether a
        // link was there to begin with.
        const bool linked = S_ISLNK(Mode(c.written));
        ReplaceTextFile(c.written, "new\r\n");
        EXPECT_EQ(ReadFileIfExists(c.target), std::optional<std::string>("new\r\n")) << c.name;
        // The mask removes the file type bits, leaving the permissions and the setuid, setgid and
        // sticky bits.
        EXPECT_EQ(Mode(c.target) & 07777, c.mode) << c.name;
        EXPECT_TRUE(S_ISREG(Mode(c.target))) << c.name;
        if (linked) {
            EXPECT_TRUE(S_ISLNK(Mode(c.written))) << c.name << ": the link stays a link";
        }
        // The temporary name is asked for the target, the file really replaced, and not for the
        // link.
        EXPECT_EQ(Names().count(NameOf(SaveTempName(c.target))), 0u) << c.name;
    }
    ::umask(umaskNow);
}

// With TLinkAtPath::Replace the link itself is the thing replaced, so what it points to does not
// matter: read-only files, FIFOs, folders and missing files are no obstacle, unlike in a save that
// follows links.
TEST_F(FileSaving, ASaveThatReplacesLinksPutsAFileInTheLinksPlaceAndLeavesItsTargetAlone) {
    const std::string readOnly = Path("read-only.mpl");
    ReplaceFile(readOnly, "old");
    ::chmod(readOnly.c_str(), 0444);
    ReplaceFile(Path("target.mpl"), "target");
    ::chmod(Path("target.mpl").c_str(), 0600);
    ::mkfifo(Path("fifo.mpl").c_str(), 0644);
    const struct {
        const char* name;
        std::string link;
        // A relative text is resolved from the folder the link lies in, so "target.mpl" means the
        // file beside the link.
        std::string pointsTo;
        // Empty where there are no bytes to compare. The FIFO and the missing target are checked
        // after the loop instead.
        std::optional<std::string> targetAfter; // what the link's target holds afterwards
    } cases[] = {
        {"a link to a file", Path("to-file"), "target.mpl", "target"},
        {"a link to a read-only file", Path("to-read-only"), Path("read-only.mpl"), "old"},
        {"a dangling link", Path("dangling"), "nowhere.mpl", std::nullopt},
        {"a link to a FIFO", Path("to-fifo"), "fifo.mpl", std::nullopt},
        {"a link to a folder", Path("to-folder"), "/", std::nullopt},
    };
    const mode_t umaskNow = ::umask(022);
    for (const auto& c : cases) {
        ASSERT_EQ(::symlink(c.pointsTo.c_str(), c.link.c_str()), 0) << c.name;
        EXPECT_EQ(Raised([&] { ReplaceTextFile(c.link, "new\r\n", TLinkAtPath::Replace); }), "")
            << c.name;
        EXPECT_TRUE(S_ISREG(Mode(c.link))) << c.name << ": a file of its own in the link's place";
        // The targets have modes 0600 and 0444, so 0644 shows that neither was carried over.
        EXPECT_EQ(Mode(c.link) & 07777, 0644u) << c.name << ": a new file's mode, not the target's";
        EXPECT_EQ(ReadFileIfExists(c.link), std::optional<std::string>("new\r\n")) << c.name;
        if (c.targetAfter) {
            // Keeps only the last part of the link's text, because Path() puts the folder in front
            // again. This serves the absolute and the relative targets alike.
            EXPECT_EQ(ReadFileIfExists(Path(c.pointsTo.substr(c.pointsTo.rfind('/') + 1))),
                      c.targetAfter)
                << c.name << ": the target is untouched";
        }
        EXPECT_EQ(Names().count(NameOf(SaveTempName(c.link))), 0u) << c.name;
    }
    ::umask(umaskNow);
    // The mode is checked as well as the bytes, since a save could leave the contents alone and
    // still alter the permissions.
    EXPECT_EQ(Mode(Path("target.mpl")) & 07777, 0600u);
    EXPECT_TRUE(S_ISFIFO(Mode(Path("fifo.mpl"))));
    EXPECT_EQ(Names().count("nowhere.mpl"), 0u) << "a dangling link's target is not made";
    // A file that is no link is replaced as any save replaces it.
    EXPECT_EQ(Raised([&] { ReplaceFile(readOnly, "new", TLinkAtPath::Replace); }),
              "EFCreateError: Cannot create file " + readOnly);
    // Replace changes the handling of links only: this ordinary file with mode 0600 keeps its
    // mode, as in a save without the option.
    ReplaceFile(Path("target.mpl"), "again", TLinkAtPath::Replace);
    EXPECT_EQ(ReadFileIfExists(Path("target.mpl")), std::optional<std::string>("again"));
    EXPECT_EQ(Mode(Path("target.mpl")) & 07777, 0600u) << "its mode kept";
}

// Every refusal must come as an exception, without blocking and without changing the folder.
TEST_F(FileSaving, ASaveRefusesWhatItMayNotReplaceAndLeavesItAlone) {
    const std::string readOnly = Path("read-only.mpl");
    ReplaceFile(readOnly, "old");
    ::chmod(readOnly.c_str(), 0444);
    ::mkfifo(Path("fifo.mpl").c_str(), 0644);
    ::mkdir(Path("folder.mpl").c_str(), 0755);
    // Links are followed to what they name: none of these may be opened (a FIFO would block
    // without a reader, a device be written to), and a link into nowhere makes nothing.
    ::symlink("fifo.mpl", Path("to-fifo.mpl").c_str());
    ::symlink("/dev/zero", Path("to-zero.mpl").c_str());
    ::symlink("none/list.mpl", Path("into-nowhere.mpl").c_str());
    // The message names the path the caller gave, so a refused save through a link speaks of
    // "to-fifo.mpl" and not of "fifo.mpl".
    const auto refused = [this](const char* name) {
        return "EFCreateError: Cannot create file " + Path(name);
    };
    const struct {
        const char* name;
        std::string path;
        // The two functions refuse the same paths but may word it differently: for a missing
        // folder ReplaceTextFile raises "File not found", while ReplaceFile raises "Cannot create
        // file" with the path.
        std::string asText; // what ReplaceTextFile raises
        std::string asFile; // what ReplaceFile raises
    } cases[] = {
        // Refused for root too: the owner's write bit is the file's read-only attribute.
        {"a read-only file", readOnly, "EInOutError: File access denied",
         "EFCreateError: Cannot create file " + readOnly},
        {"a FIFO", Path("fifo.mpl"), "EFCreateError: Cannot create file " + Path("fifo.mpl"),
         "EFCreateError: Cannot create file " + Path("fifo.mpl")},
        {"a folder", Path("folder.mpl"), "EFCreateError: Cannot create file " + Path("folder.mpl"),
         "EFCreateError: Cannot create file " + Path("folder.mpl")},
        {"a missing folder", Path("none/list.mpl"), "EInOutError: File not found",
         "EFCreateError: Cannot create file " + Path("none/list.mpl")},
        {"a link to a FIFO", Path("to-fifo.mpl"), refused("to-fifo.mpl"), refused("to-fifo.mpl")},
        {"a link to /dev/zero", Path("to-zero.mpl"), refused("to-zero.mpl"),
         refused("to-zero.mpl")},
        {"a link into a missing folder", Path("into-nowhere.mpl"), "EInOutError: File not found",
         refused("into-nowhere.mpl")},
    };
    // Both functions can run on the same path in turn because a refused save must leave it as it
    // was.
    for (const auto& c : cases) {
        EXPECT_EQ(Raised([&] { ReplaceTextFile(c.path, "new"); }), c.asText) << c.name;
        EXPECT_EQ(Raised([&] { ReplaceFile(c.path, "new"); }), c.asFile) << c.name;
    }
    EXPECT_EQ(ReadFileIfExists(readOnly), std::optional<std::string>("old"));
    EXPECT_TRUE(S_ISFIFO(Mode(Path("fifo.mpl"))));
    // Comparing the whole listing catches stray temporary files as well as a target made by
    // following a link.
    EXPECT_EQ(Names(), (std::set<std::string>{"read-only.mpl", "fifo.mpl", "folder.mpl",
                                              "to-fifo.mpl", "to-zero.mpl", "into-nowhere.mpl"}));
}

// A call that waits instead of refusing would hang this test, so finishing at all is part of what
// it proves.
TEST_F(FileSaving, OnlyRegularFilesAreReadAndAtOnce) {
    ::mkfifo(Path("fifo").c_str(), 0644);
    // Binding the socket is what creates its entry in the folder; nothing ever connects to it.
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = Path("socket");
    // sun_path is a short fixed array. Strictly less leaves a byte for the closing NUL, which
    // copy() does not write but the zeroed address already holds.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::symlink("fifo", Path("link-to-fifo").c_str());
    // A FIFO without a writer would block an open for ever, /dev/zero would fill the memory.
    for (const std::string& path :
         {Path("fifo"), Path("link-to-fifo"), socketPath, std::string("/dev/zero"),
          std::string("/dev/null"), Dir.path().toStdString()}) {
        // Both ways of reading must give the same error, also for a folder and for /dev/null,
        // which could be read without harm.
        EXPECT_EQ(Raised([&] { ReadFileIfExists(path); }), "EFOpenError: Cannot open file " + path);
        EXPECT_EQ(Raised([&] { TLineReader::FromFile(path); }),
                  "EFOpenError: Cannot open file " + path);
    }
    ::close(listening);
    // A missing file is where the two readers differ: FromFile raises an error, ReadFileIfExists
    // returns an empty optional.
    EXPECT_EQ(Raised([&] { TLineReader::FromFile(Path("missing")); }),
              "EInOutError: File not found");
    EXPECT_EQ(ReadFileIfExists(Path("missing")), std::nullopt);
}

// The file holds 7 + 8 = 15 bytes when the reader is made, and those are all it may deliver,
// however much is appended later.
TEST_F(FileSaving, ReadingStopsAtTheSizeTheFileHadWhenOpened) {
    const std::string path = Path("growing.mpl");
    ReplaceFile(path, "first\r\nsecond\r\n");
    TLineReader reader = TLineReader::FromFile(path);
    // Something keeps writing to it (a log someone named as a playlist, say): that is not read.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    // "third" and its line break make 7 bytes; a short write would weaken the test, so it ends the
    // test.
    ASSERT_EQ(::write(fd, "third\r\n", 7), 7);
    ::close(fd);
    std::vector<std::string> lines;
    while (!reader.Eof())
        lines.push_back(reader.ReadLine());
    // The break that ends "second" must not produce an empty third line either.
    EXPECT_EQ(lines, (std::vector<std::string>{"first", "second"}));
}

// A child process saves in a loop, or once under a condition that makes the save fail; whatever
// happens to it, the file holds one whole version and no temporary file outlives the next save.
TEST_F(FileSaving, AKilledOrFailedSaveLeavesTheOldBytesWhole) {
    // The three versions differ in both letter and length, 1, 4 and 3 MiB, so a cut or mixed file
    // equals none of them.
    const std::string target = Path("Kesto.flt");
    const std::string old(1 << 20, 'o');
    const std::string first(4 << 20, 'a');
    const std::string second(3 << 20, 'b');
    ReplaceFile(target, old);
    // How long one save takes here, so the kills land in the middle of saves.
    const auto started = std::chrono::steady_clock::now();
    // Timed under another name so that the target keeps its old bytes. The file is removed
    // afterwards, because the checks below allow no other names in the folder.
    ReplaceFile(Path("timing"), first);
    const auto saveTime = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::steady_clock::now() - started)
                              .count();
    ::unlink(Path("timing").c_str());

    // Killed children save until SIGKILL ends them; Failed children make one save that has to
    // report an error and then exit by themselves.
    enum class TEnd { Killed, Failed };
    const struct {
        const char* name;
        int rounds;
        TEnd end;
        std::function<void()> child; // runs in the child before the saves
    } cases[] = {
        {"killed at a random moment", 60, TEnd::Killed, [] {}},
        {"the file size limit is reached", 3, TEnd::Failed,
         [] {
             // By default this signal ends the process. Ignored, it lets the write fail with an
             // error the save can report.
             std::signal(SIGXFSZ, SIG_IGN);
             // The limit is 1 MiB and the save writes 4 MiB, so it fails partway. It is set in the
             // child and does not affect the test process.
             const rlimit limit{1 << 20, 1 << 20};
             ::setrlimit(RLIMIT_FSIZE, &limit);
         }},
    };
    // The fixed seed repeats the same random sequence in each run, though the delays still scale
    // with the measured save time.
    std::mt19937 random(12345);
    int leftovers = 0;
    for (const auto& c : cases) {
        for (int round = 0; round < c.rounds; ++round) {
            // Read anew each round, as an earlier round may have left any of the three versions.
            const std::optional<std::string> before = ReadFileIfExists(target);
            ASSERT_TRUE(before);
            // The child sends one byte when it is set up, so the delay before the kill does not
            // count the time the fork took.
            int ready[2];
            ASSERT_EQ(::pipe(ready), 0);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            // The child must not return into the test framework: its copy of the fixture would
            // empty the folder the parent is still using. That is why it leaves through _exit,
            // which runs no destructors.
            if (child == 0) {
                ::close(ready[0]);
                c.child();
                // The exit codes tell the cases apart: 9 for a failed pipe, 8 for a save that
                // raised something else or nothing, 0 for the expected error.
                if (::write(ready[1], "r", 1) != 1)
                    ::_exit(9);
                if (c.end == TEnd::Failed)
                    ::_exit(Raised([&] { ReplaceFile(target, first); }) ==
                                    "EInOutError: File too large"
                                ? 0
                                : 8);
                // Alternating between two versions makes each save after the first replace
                // different bytes, so a kill can meet either change.
                for (;;) {
                    ReplaceFile(target, first);
                    ReplaceFile(target, second);
                }
            }
            ::close(ready[1]);
            char byte = 0;
            // The parent has closed its own writing end, so a child that dies early makes this
            // read return 0 instead of waiting for ever.
            ASSERT_EQ(::read(ready[0], &byte, 1), 1);
            ::close(ready[0]);
            int status = 0;
            if (c.end == TEnd::Killed) {
                // In microseconds, from at once to about two saves: a save of 10000 gives delays
                // up to 21000. The extra 1000 keeps a range even when the measured time is 0.
                std::uniform_int_distribution<long> delay(0, 2 * saveTime + 1000);
                ::usleep(static_cast<useconds_t>(delay(random)));
                ::kill(child, SIGKILL);
                // Waiting also makes sure the child has stopped writing before the file is read.
                ASSERT_EQ(::waitpid(child, &status, 0), child);
                // A child that ended by itself, for instance after an error in a save, does not
                // count as killed.
                EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << c.name;
            } else {
                ASSERT_EQ(::waitpid(child, &status, 0), child);
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                    << c.name << ": the save reported its failure";
            }
            const std::optional<std::string> now = ReadFileIfExists(target);
            ASSERT_TRUE(now) << c.name;
            if (c.end == TEnd::Failed) {
                // Compared inside EXPECT_TRUE so that a failure does not print megabytes of file
                // contents.
                EXPECT_TRUE(*now == *before) << c.name << ": the old bytes are whole";
            } else {
                // After a kill the child may have finished many saves or none, so each of the
                // three whole versions is valid.
                EXPECT_TRUE(*now == *before || *now == first || *now == second)
                    << c.name << ", round " << round << ": a torn file of " << now->size();
            }
            // Only a kill between naming the new file and renaming it can leave its one name.
            std::set<std::string> names = Names();
            names.erase(NameOf(target));
            // A leftover temporary file is counted, not reported as an error, since the next save
            // has to deal with it; other stray names fail the check below.
            leftovers += names.erase(NameOf(SaveTempName(target))) > 0 ? 1 : 0;
            EXPECT_TRUE(names.empty()) << c.name << ": " << testing::PrintToString(names);
        }
    }
    // One undisturbed save must succeed over any leftover and leave the target as the only file in
    // the folder.
    ReplaceFile(target, "new\r\n");
    EXPECT_EQ(Names(), std::set<std::string>{"Kesto.flt"}) << leftovers << " leftovers were there";
    EXPECT_EQ(ReadFileIfExists(target), std::optional<std::string>("new\r\n"));
}

} // namespace
