// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fs/FolderWalk.h"
#include "core/fs/FindFile.h"
#include "core/fs/PathParts.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <iterator>
#include <set>

namespace fs = std::filesystem;

namespace {

struct TVisit {
    std::string Path;
    TWalkEntry Entry;
    bool operator==(const TVisit&) const = default;
};

void PrintTo(const TVisit& visit, std::ostream* out) {
    const char* kinds[] = {"File", "Folder", "UnlistableFolder"};
    *out << kinds[static_cast<int>(visit.Entry)] << ' ' << visit.Path;
}

class FolderWalk : public ::testing::Test {
public: // the tables below make their trees through the fixture
    // Every visit of a walk of folder, answering Continue, and how the walk ended.
    std::vector<TVisit> Visits(const std::string& folder) {
        std::vector<TVisit> visits;
        End = Walk.Run(folder, [&](const std::string& path, TWalkEntry entry) {
            visits.push_back({path, entry});
            return TWalkStep::Continue;
        });
        return visits;
    }
    std::vector<std::string> Files(const std::string& folder) {
        std::vector<std::string> files;
        for (const TVisit& visit : Visits(folder))
            if (visit.Entry == TWalkEntry::File)
                files.push_back(visit.Path);
        return files;
    }

    TTempTree Disk;
    TFolderWalk Walk;
    TWalkEnd End = TWalkEnd::Unlistable;
};

TEST(FolderNameLess, IgnoresCaseThenComparesBytes) {
    const struct {
        const char* less;
        const char* more;
    } cases[] = {
        {"a", "B"},
        {"Track 2.mp3", "track 3.mp3"},
        {"track", "Track.mp3"},     // a prefix first
        {"A", "a"},                 // equal but for case: by bytes, so the order is total
        {"_x", "ax"},               // letters fold to lower case, after "_"
        {"z", "\xC3\xA9t\xC3\xA9"}, // bytes above ASCII after every ASCII letter
        {"caf\xC3\xA9", "caf\xE9"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(FolderNameLess(c.less, c.more)) << c.less << " < " << c.more;
        EXPECT_FALSE(FolderNameLess(c.more, c.less)) << c.more << " > " << c.less;
    }
    EXPECT_FALSE(FolderNameLess("same", "same"));
}

TEST(FolderOrder, OrdersAsFolderNameLessSorts) {
    // Long shared beginnings, names shorter than eight bytes and names equal but for case.
    const std::vector<std::string> names{"Track 10.mp3",
                                         "track 1.mp3",
                                         "TRACK 02.mp3",
                                         "track 02.mp3",
                                         "b",
                                         "B",
                                         "a",
                                         "track 0",
                                         "track",
                                         "tracks",
                                         "\xFF",
                                         "track 2.MP3",
                                         "Track 2.mp3",
                                         "_"};
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end(),
              [](const std::string& a, const std::string& b) { return FolderNameLess(a, b); });
    std::vector<std::string> ordered;
    for (const std::size_t i :
         FolderOrder(std::vector<std::string_view>(names.begin(), names.end())))
        ordered.push_back(names[i]);
    EXPECT_EQ(ordered, sorted);
    EXPECT_EQ(sorted.front(), "_");
    EXPECT_EQ(sorted[1], "a");
}

TEST_F(FolderWalk, ListsAFolderInFolderOrder) {
    for (const char* name : {"track10.mp3", "Track02.mp3", "b", "track01.MP3", "A.wav", "_x"})
        Disk.File(name);
    const std::optional<std::vector<std::string>> names = ListFolder(Disk.Root());
    ASSERT_TRUE(names);
    EXPECT_EQ(*names, (std::vector<std::string>{"_x", "A.wav", "b", "track01.MP3", "Track02.mp3",
                                                "track10.mp3"}));
}

TEST_F(FolderWalk, MeetsEachFolderInFolderOrderEachSubFolderBeforeWhatFollows) {
    // Made in an order unlike the wanted one, so that a raw listing would show it.
    for (const char* name : {"music/e.ogg", "music/Sub/c.mp3", "music/b.mp3", "music/a.mp3",
                             "music/Sub/Deeper/d.wav", "music/Sub/A.mp3", "music/z/y.mp3"})
        Disk.File(name);
    const std::string music = Disk.Root() + "/music";
    EXPECT_EQ(Visits(music), (std::vector<TVisit>{{music + "/a.mp3", TWalkEntry::File},
                                                  {music + "/b.mp3", TWalkEntry::File},
                                                  {music + "/e.ogg", TWalkEntry::File},
                                                  {music + "/Sub", TWalkEntry::Folder},
                                                  {music + "/Sub/A.mp3", TWalkEntry::File},
                                                  {music + "/Sub/c.mp3", TWalkEntry::File},
                                                  {music + "/Sub/Deeper", TWalkEntry::Folder},
                                                  {music + "/Sub/Deeper/d.wav", TWalkEntry::File},
                                                  {music + "/z", TWalkEntry::Folder},
                                                  {music + "/z/y.mp3", TWalkEntry::File}}));
    EXPECT_EQ(End, TWalkEnd::Finished);
    EXPECT_EQ(Walk.Skips().Total(), 0u);
    EXPECT_EQ(Files(music + "/"), Files(music)) << "a trailing delimiter is not doubled";
}

// Listings longer than one read from the kernel, one of them read while the folder above still
// has entries to come: every name met once, in order, whatever the buffers did meanwhile.
TEST_F(FolderWalk, LongListingsComeWholeAndInOrder) {
    std::vector<std::string> names;
    for (int i = 0; i < 1200; ++i)
        names.push_back((i % 3 ? "Track " : "track ") + std::to_string(i) + std::string(180, 'x'));
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return FolderNameLess(a, b); });
    std::vector<TVisit> expected{{Disk.Root() + "/a.wav", TWalkEntry::File},
                                 {Disk.Root() + "/big", TWalkEntry::Folder}};
    for (const std::string& name : names)
        expected.push_back({Disk.File("big/" + name), TWalkEntry::File});
    for (const char* after : {"c.wav", "d/e.wav"})
        Disk.File(after);
    expected.push_back({Disk.Root() + "/c.wav", TWalkEntry::File});
    expected.push_back({Disk.Root() + "/d", TWalkEntry::Folder});
    expected.push_back({Disk.Root() + "/d/e.wav", TWalkEntry::File});
    Disk.File("a.wav");
    EXPECT_EQ(Visits(Disk.Root()), expected);
    EXPECT_EQ(End, TWalkEnd::Finished);
    EXPECT_EQ(Walk.Skips().Total(), 0u);
}

TEST_F(FolderWalk, NamesThatAreNotUtf8KeepTheirBytes) {
    const std::string odd = Disk.File("caf\xE9.wav");
    const std::string ok = Disk.File("ok.wav");
    EXPECT_EQ(Files(Disk.Root()), (std::vector<std::string>{odd, ok}));
}

TEST_F(FolderWalk, EveryKindOfEntryThatIsNoFolderIsAFile) {
    const std::string file = Disk.File("a.wav");
    Disk.Link(file, "b-link.wav");
    Disk.Link(Disk.Root() + "/nowhere.wav", "c-dangling.wav");
    ASSERT_EQ(mkfifo((Disk.Root() + "/d-pipe").c_str(), 0644), 0);
    EXPECT_EQ(Files(Disk.Root()),
              (std::vector<std::string>{file, Disk.Root() + "/b-link.wav",
                                        Disk.Root() + "/c-dangling.wav", Disk.Root() + "/d-pipe"}));
    EXPECT_EQ(Walk.Skips().Total(), 0u);
}

// Links that lead into folders the walk has entered, or would enter: each real folder once.
TEST_F(FolderWalk, EntersEachRealFolderOnce) {
    const struct {
        const char* name;
        std::function<void(FolderWalk&)> make;
        std::vector<std::string> files;
        std::size_t repeated;
    } cases[] = {
        {"links back up and a second way in",
         [](FolderWalk& t) {
             t.Disk.File("top/a.wav");
             t.Disk.File("top/inner/b.wav");
             t.Disk.Link(t.Disk.Root() + "/top", "top/inner/up");
             t.Disk.Link(".", "top/self");
             t.Disk.Link(t.Disk.Root() + "/top/inner", "top/side");
         },
         {"top/a.wav", "top/inner/b.wav"},
         3},
        {"a diamond of links, 20 levels of two ways each into the next",
         [](FolderWalk& t) {
             t.Disk.Folder("top/l0");
             for (int level = 0; level < 20; ++level) {
                 const std::string next = t.Disk.Root() + "/top/l" + std::to_string(level + 1);
                 t.Disk.Folder("top/l" + std::to_string(level + 1));
                 t.Disk.Link(next, "top/l" + std::to_string(level) + "/left");
                 t.Disk.Link(next, "top/l" + std::to_string(level) + "/right");
             }
             t.Disk.File("top/l20/song.wav");
         },
         {"top/l0/left/left/left/left/left/left/left/left/left/left/left/left/left/left/left/left/"
          "left/left/left/left/song.wav"},
         20 + 20}, // each "right", and each level met again from "top" itself
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Disk.Root() + "/top");
        c.make(*this);
        TFolderWalk walk;
        std::vector<std::string> files;
        EXPECT_EQ(walk.Run(Disk.Root() + "/top",
                           [&](const std::string& path, TWalkEntry entry) {
                               if (entry == TWalkEntry::File)
                                   files.push_back(path.substr(Disk.Root().size() + 1));
                               return TWalkStep::Continue;
                           }),
                  TWalkEnd::Finished);
        EXPECT_EQ(files, c.files);
        EXPECT_EQ(walk.Skips().Repeated, c.repeated);
        EXPECT_EQ(walk.Skips().Unreachable, 0u);
    }
}

// A folder made by the test's first level, holding only the links the case names.
TEST_F(FolderWalk, DoesNotEnterTheKernelsPseudoFileSystems) {
    Disk.File("top/a.wav");
    Disk.Link("/proc", "top/proc");
    Disk.Link("/sys", "top/sys");
    Disk.Link("/proc/self", "top/self");
    EXPECT_EQ(Visits(Disk.Root() + "/top"),
              (std::vector<TVisit>{{Disk.Root() + "/top/a.wav", TWalkEntry::File}}));
    EXPECT_EQ(Walk.Skips().PseudoFolders, 3u);
}

TEST_F(FolderWalk, ALinkToTheRootFolderPassesProcAndSysBy) {
    Disk.Link("/", "top");
    std::vector<std::string> met;
    // Each folder right below "/" is seen but not entered, so the walk ends at once; proc and
    // sys are never even offered.
    EXPECT_EQ(Walk.Run(Disk.Root() + "/top",
                       [&](const std::string& path, TWalkEntry entry) {
                           met.push_back(path.substr(Disk.Root().size() + 5));
                           return entry == TWalkEntry::Folder ? TWalkStep::Skip
                                                              : TWalkStep::Continue;
                       }),
              TWalkEnd::Finished);
    EXPECT_NE(std::find(met.begin(), met.end(), "usr"), met.end());
    EXPECT_NE(std::find(met.begin(), met.end(), "etc"), met.end());
    for (const std::string& path : met) {
        EXPECT_NE(path.substr(0, 4), "proc") << path;
        EXPECT_NE(path.substr(0, 3), "sys") << path;
    }
    EXPECT_GE(Walk.Skips().PseudoFolders, 2u);
}

// Removes what DepthAndPathLengthLoseNoFile made below root, which no whole path can reach:
// down to the bottom, then up through each "..", emptying each folder on the way.
void RemoveChain(const std::string& root) {
    const int top = open(root.c_str(), O_RDONLY | O_DIRECTORY);
    struct stat rootInfo {};
    fstat(top, &rootInfo);
    int fd = top;
    for (int next; (next = openat(fd, "d", O_RDONLY | O_DIRECTORY)) >= 0; fd = next)
        if (fd != top)
            close(fd);
    for (;;) {
        unlinkat(fd, "f.wav", 0);
        unlinkat(fd, "d", 0);
        unlinkat(fd, "d", AT_REMOVEDIR);
        unlinkat(fd, "r", AT_REMOVEDIR);
        struct stat info {};
        fstat(fd, &info);
        if (info.st_ino == rootInfo.st_ino && info.st_dev == rootInfo.st_dev)
            break;
        const int up = openat(fd, "..", O_RDONLY | O_DIRECTORY);
        close(fd);
        if (up < 0)
            return;
        fd = up;
    }
    close(fd);
}

// 10,000 folders deep, a file every 1,000 levels and one at the bottom; at level 5,000 the way
// down is a link. The walk may hold few descriptors: the process's limit is lowered to far less
// than the depth while it runs.
TEST_F(FolderWalk, DepthAndPathLengthLoseNoFile) {
    constexpr int Depth = 10000;
    std::vector<std::string> expected;
    std::string path = Disk.Root();
    int fd = open(Disk.Root().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    for (int level = 0; level <= Depth; ++level) {
        if (level % 1000 == 0) {
            close(openat(fd, "f.wav", O_CREAT | O_WRONLY, 0644));
            expected.push_back(path + "/f.wav");
        }
        if (level == Depth)
            break;
        const char* down = "d";
        if (level == 5000) {
            ASSERT_EQ(mkdirat(fd, "r", 0755), 0);
            ASSERT_EQ(symlinkat("r", fd, "d"), 0);
            down = "r";
        } else {
            ASSERT_EQ(mkdirat(fd, "d", 0755), 0);
        }
        const int next = openat(fd, down, O_RDONLY | O_DIRECTORY);
        close(fd);
        ASSERT_GE(next, 0);
        fd = next;
        path += "/d";
    }
    close(fd);
    // The walk meets the sub-folder "d" before "f.wav": each of those levels is read again.
    std::reverse(expected.begin(), expected.end());

    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    rlimit tight = limit;
    tight.rlim_cur = std::min<rlim_t>(limit.rlim_cur, 512);
    setrlimit(RLIMIT_NOFILE, &tight);
    const std::vector<std::string> files = Files(Disk.Root());
    setrlimit(RLIMIT_NOFILE, &limit);

    EXPECT_EQ(End, TWalkEnd::Finished);
    EXPECT_EQ(files, expected);
    EXPECT_EQ(Walk.Skips().Unreachable, 0u);
    EXPECT_EQ(Walk.Skips().Repeated, 1u) << "\"r\" after the link \"d\" to it";

    RemoveChain(Disk.Root());
}

// 3,000 folders deep, so that the deeper half lies past the longest path the system takes at
// once (PATH_MAX): files before and after the way down at several depths, among them levels
// past that limit, and three at the bottom. Every file is met, in order, both from the top and
// from a folder that is itself past the limit, and every folder is entered.
TEST_F(FolderWalk, FoldersBeyondTheLongestPathLoseNoFile) {
    constexpr int Depth = 3000;
    const std::set<int> filled{0, 1000, 2040, 2100, 2500, 2999};
    std::vector<std::string> before, after; // of the way down "d", by depth
    std::vector<std::string> bottom;
    std::string deep; // the folder at level 2500
    const std::string deepest = Disk.Chain(Depth, [&](int fd, int level, const std::string& path) {
        if (level == 2500)
            deep = path;
        if (level == Depth) {
            for (const char* name : {"a.wav", "b.wav", "c.wav"}) {
                TTempTree::FileAt(fd, name);
                bottom.push_back(path + "/" + name);
            }
        } else if (filled.count(level)) {
            TTempTree::FileAt(fd, "a.wav");
            TTempTree::FileAt(fd, "e.wav");
            before.push_back(path + "/a.wav");
            after.push_back(path + "/e.wav");
        }
    });
    ASSERT_GT(deep.size(), std::size_t{PATH_MAX});
    ASSERT_GT(deepest.size(), deep.size());
    const auto expectedBelow = [&](const std::string& folder) {
        std::vector<std::string> expected;
        const auto below = [&folder](const std::string& path) {
            return path.compare(0, folder.size() + 1, folder + "/") == 0;
        };
        std::copy_if(before.begin(), before.end(), std::back_inserter(expected), below);
        expected.insert(expected.end(), bottom.begin(), bottom.end());
        std::copy_if(after.rbegin(), after.rend(), std::back_inserter(expected), below);
        return expected;
    };

    for (const std::string& folder : {Disk.Root(), deep}) {
        SCOPED_TRACE(folder.size());
        TFolderWalk walk;
        std::vector<std::string> files;
        std::size_t folders = 0;
        const TWalkEnd end = walk.Run(folder, [&](const std::string& path, TWalkEntry entry) {
            if (entry == TWalkEntry::File)
                files.push_back(path);
            folders += entry == TWalkEntry::Folder;
            EXPECT_NE(entry, TWalkEntry::UnlistableFolder) << path.size();
            return TWalkStep::Continue;
        });
        EXPECT_EQ(end, TWalkEnd::Finished);
        EXPECT_EQ(files, expectedBelow(folder));
        EXPECT_EQ(folders, std::size_t(Depth) - (folder == deep ? 2500 : 0));
        EXPECT_EQ(walk.Skips().Total(), 0u);
    }
}

TEST_F(FolderWalk, WhatCannotBeReachedIsCounted) {
    Disk.File("a.wav");
    Disk.Folder("b-gone");
    Disk.File("b-gone/x.wav");
    Disk.File("c.wav");
    std::vector<std::string> files;
    // The folder goes between the listing and the walk's arrival at it.
    Walk.Run(Disk.Root(), [&](const std::string& path, TWalkEntry entry) {
        if (entry == TWalkEntry::File)
            files.push_back(NamePart(path));
        if (files.size() == 1)
            fs::remove_all(Disk.Root() + "/b-gone");
        return TWalkStep::Continue;
    });
    EXPECT_EQ(files, (std::vector<std::string>{"a.wav", "c.wav"}));
    EXPECT_EQ(Walk.Skips().Unreachable, 1u);
}

// Folders may be listed before the walk reaches them; what counts is the folder found there,
// and what it holds, when the walk enters it.
TEST_F(FolderWalk, AFolderChangedBeforeTheWalkEntersItShowsWhatItHoldsThen) {
    for (int i = 0; i < 20; ++i)
        Disk.File("a/" + std::to_string(i) + ".wav");
    for (const char* name : {"b/old.wav", "c/old.wav", "c/sub/old.wav"})
        Disk.File(name);
    // Times from the past, so that the change below is a change of time whatever the clock's
    // tick.
    const timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (Disk.Root() + "/c").c_str(), past, 0), 0);
    std::vector<std::string> files;
    Walk.Run(Disk.Root(), [&](const std::string& path, TWalkEntry entry) {
        if (entry == TWalkEntry::File)
            files.push_back(path.substr(Disk.Root().size() + 1));
        if (files.size() == 1) { // while in "a": another "b", and "c" with other contents
            fs::rename(Disk.Root() + "/b", Disk.Root() + "/b-old");
            Disk.File("b/new.wav");
            fs::remove(Disk.Root() + "/c/old.wav");
            Disk.File("c/new.wav");
            fs::remove_all(Disk.Root() + "/c/sub");
        }
        return TWalkStep::Continue;
    });
    ASSERT_EQ(files.size(), 22u);
    EXPECT_EQ(std::vector<std::string>(files.begin() + 20, files.end()),
              (std::vector<std::string>{"b/new.wav", "c/new.wav"}));
    EXPECT_EQ(Walk.Skips().Total(), 0u);
}

TEST_F(FolderWalk, TheVisitorCanLeaveAFolderOutOrEndTheWalk) {
    for (const char* name : {"a.mp3", "Sub/c.mp3", "Sub/d.mp3", "z.mp3"})
        Disk.File(name);
    const struct {
        const char* answerStopsOrSkips;
        TWalkStep answer;
        std::vector<std::string> met;
        TWalkEnd end;
    } cases[] = {
        {"Sub", TWalkStep::Skip, {"a.mp3", "Sub", "z.mp3"}, TWalkEnd::Finished},
        {"c.mp3", TWalkStep::Stop, {"a.mp3", "Sub", "c.mp3"}, TWalkEnd::Stopped},
        {"c.mp3",
         TWalkStep::Skip,
         {"a.mp3", "Sub", "c.mp3", "d.mp3", "z.mp3"},
         TWalkEnd::Finished}, // Skip leaves out what is below a folder; a file has nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answerStopsOrSkips);
        TFolderWalk walk;
        std::vector<std::string> met;
        EXPECT_EQ(walk.Run(Disk.Root(),
                           [&](const std::string& path, TWalkEntry) {
                               met.push_back(NamePart(path));
                               return met.back() == c.answerStopsOrSkips ? c.answer
                                                                         : TWalkStep::Continue;
                           }),
                  c.end);
        EXPECT_EQ(met, c.met);
        EXPECT_EQ(walk.Skips().Total(), 0u) << "what the visitor leaves out is not counted";
    }
}

TEST_F(FolderWalk, AFolderThatCannotBeOpenedIsNoWalk) {
    const std::string file = Disk.File("file.wav");
    for (const std::string& path : {Disk.Root() + "/missing", file, std::string()}) {
        bool visited = false;
        EXPECT_EQ(Walk.Run(path,
                           [&](const std::string&, TWalkEntry) {
                               visited = true;
                               return TWalkStep::Continue;
                           }),
                  TWalkEnd::Unlistable)
            << path;
        EXPECT_FALSE(visited);
    }
}

// Rights matter to a user only: root reads and searches every folder.
TEST_F(FolderWalk, FoldersWithoutRightsAreRowsOrCounted) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root has every right";
    const std::string unreadable = Disk.Folder("a-unreadable");
    Disk.File("a-unreadable/x.wav");
    const std::string unsearchable = Disk.Folder("b-unsearchable");
    Disk.File("b-unsearchable/y.wav");
    Disk.File("b-unsearchable/z.wav");
    fs::permissions(unreadable, fs::perms::none);
    fs::permissions(unsearchable, fs::perms::owner_read);
    const std::vector<TVisit> visits = Visits(Disk.Root());
    fs::permissions(unreadable, fs::perms::owner_all);
    fs::permissions(unsearchable, fs::perms::owner_all);
    EXPECT_EQ(visits, (std::vector<TVisit>{{unreadable, TWalkEntry::UnlistableFolder},
                                           {unsearchable, TWalkEntry::Folder}}));
    EXPECT_EQ(Walk.Skips().Unreachable, 2u) << "listed, but no path to them can be opened";
}

} // namespace

namespace {

// One level of folders, as the folder tree reads it.
TEST_F(FolderWalk, SubFoldersAreTheFoldersAndLinksToFoldersOfOneLevel) {
    Disk.Folder("b");
    Disk.Folder("A/deeper");
    Disk.Folder(".hidden");
    Disk.File("file.wav");
    Disk.Link(Disk.Root() + "/b", "to-b");
    Disk.Link(Disk.Root() + "/file.wav", "to-file");
    Disk.Link(Disk.Root() + "/nowhere", "dangling");
    const std::string odd = "\xff\xfe";
    Disk.Folder(odd);

    const auto names = ListSubFolders(Disk.Root());
    ASSERT_TRUE(names.has_value());
    EXPECT_EQ(*names, (std::vector<std::string>{".hidden", "A", "b", "to-b", odd}))
        << "folder order, hidden ones too, names kept as bytes, only one level";
}

TEST_F(FolderWalk, SubFoldersOfWhatCannotBeListedAreNothing) {
    EXPECT_FALSE(ListSubFolders(Disk.Root() + "/missing").has_value());
    EXPECT_FALSE(ListSubFolders(Disk.File("plain")).has_value());
    Disk.Folder("locked/inner");
    chmod((Disk.Root() + "/locked").c_str(), 0);
    if (geteuid() != 0) {
        EXPECT_FALSE(ListSubFolders(Disk.Root() + "/locked").has_value());
    }
    chmod((Disk.Root() + "/locked").c_str(), 0755);
}

} // namespace
