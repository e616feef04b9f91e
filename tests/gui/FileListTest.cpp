// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileviews/FileList.h"
#include "core/fs/ShellInfo.h"
#include "core/rules/FileTypeFilter.h"
#include "support/TempTree.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;
using TTexts = std::vector<std::string>;

namespace {

class FileList : public ::testing::Test {
protected:
    // A file of size bytes, at a given modification time (seconds since the epoch) when one is
    // given.
    std::string Touch(const std::string& relative, std::size_t size = 1, std::int64_t mtime = 0) {
        const std::string path = Disk.File(relative, std::string(size, 'x'));
        // Zero stands for "leave the time as the file system set it", so the epoch itself cannot
        // be asked for.
        if (mtime != 0)
            TTempTree::SetModified(path, mtime);
        return path;
    }
    TTexts Captions() const {
        TTexts captions;
        for (int i = 0; i < List.Items()->Count(); ++i)
            captions.push_back(List.Items()->Item(i)->Caption());
        return captions;
    }
    // Gives the first row with the caption, so of two files with the same name in different
    // folders only the earlier is found. Without a match the result is null, which a test has to
    // rule out before it reads the row.
    const TListItem* Row(const std::string& caption) const {
        for (int i = 0; i < List.Items()->Count(); ++i)
            if (List.Items()->Item(i)->Caption() == caption)
                return List.Items()->Item(i);
        return nullptr;
    }
    // What the report view shows in a column of a row.
    std::string Shown(const TListItem* row, int column) const {
        // Asks the model as the view does, so the mapping from column to caption or sub-item is
        // tested too; reading SubItem directly would bypass it.
        return List.Items()
            ->data(List.Items()->index(row->Index(), column), Qt::DisplayRole)
            .toString()
            .toStdString();
    }
    // Checks what a listing has to put back however it ends: normally, taken over by another or by
    // an exception. The last line compares the rows the model tells its views about with the rows
    // it holds, which would differ if a bulk update were left half done.
    void ExpectRestored(TViewStyle style) const {
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(List.ViewStyle(), style);
        EXPECT_FALSE(List.Items()->Updating());
        EXPECT_EQ(List.Items()->rowCount(), List.Items()->Count());
    }

    TTempTree Disk;
    TShellInfo Shell;
    TFileTypeFilter Filter; // off: every file becomes a row
    // Declared after Shell and Filter because it is built from both; members are constructed in
    // the order of declaration and destroyed in reverse.
    TFileList List{Shell, Filter};
};

struct TAdded {
    // Null when the filter refused the file. The test only compares it with null.
    const TListItem* Row;
    std::string Path;
    std::string Name;
};

} // namespace

TEST_F(FileList, StartsAsTabledAndListsNothingUntilADirectoryIsWritten) {
    Touch("music/a.mp3");
    EXPECT_EQ(List.FileTypes(), (TFileTypes{ftArchive, ftReadonly}));
    EXPECT_TRUE(List.DisplayDirectory());
    EXPECT_FALSE(List.DisplayParentDir());
    EXPECT_EQ(List.ViewColumns(), (TFileInfos{fiName, fiSize, fiType, fiModified}));
    EXPECT_EQ(List.SortColumn(), fiName);
    EXPECT_FALSE(List.SortDescending());
    EXPECT_EQ(List.Mask(), "*.*");
    EXPECT_EQ(List.Directory(), "");
    EXPECT_EQ(List.Items()->columnCount(), 4) << "the columns are built before any listing";
    EXPECT_EQ(List.Items()->Count(), 0);
}

TEST_F(FileList, DirectoryReadsBackWithDelimitersAndListsFoldersInSortedOrder) {
    Touch("B/b1.mp3");
    Touch("A/a1.mp3");
    Touch("A/a2.mp3");
    std::vector<std::string> reported;
    List.OnFileAdd = [&](TFileList* sender, TListItem*, const std::string& path,
                         const TFindData& entry) {
        EXPECT_EQ(sender, &List);
        reported.push_back(path + entry.Name);
    };
    List.SetDirectory(Disk.Root() + "/A");
    EXPECT_EQ(List.Directory(), Disk.Root() + "/A/");

    // Emptied so that the count of three below covers the second listing alone: a1 and a2 from A,
    // then b1 from B.
    reported.clear();
    // Written as B;A but read back as A/;B/: the folders are sorted when they are written, and
    // each gets its closing slash.
    List.SetDirectory(Disk.Root() + "/B;" + Disk.Root() + "/A");
    EXPECT_EQ(List.Directory(), Disk.Root() + "/A/;" + Disk.Root() + "/B/");
    ASSERT_EQ(reported.size(), 3u);
    EXPECT_EQ(reported.back(), Disk.Root() + "/B/b1.mp3") << "A is listed first";
    EXPECT_EQ(Captions(), (TTexts{"a1.mp3", "a2.mp3", "b1.mp3"}));
    EXPECT_EQ(Row("b1.mp3")->SubItem(0), Disk.Root() + "/B/b1.mp3") << "a file row's path first";
}

TEST_F(FileList, MaskReadsBackLowerCasedAndSortedAndChoosesTheFiles) {
    Touch("Song.Mp3");
    Touch("x.WAV");
    Touch("Song.mp4");
    List.SetDirectory(Disk.Root());
    // The parts are trimmed, lower-cased, sorted and joined with semicolons, so "*.Wav, *.MP3"
    // becomes "*.mp3;*.wav". Matching ignores case, which is why Song.Mp3 and x.WAV both stay
    // while Song.mp4 goes.
    List.SetMask("*.Wav, *.MP3");
    EXPECT_EQ(List.Mask(), "*.mp3;*.wav");
    EXPECT_EQ(Captions(), (TTexts{"Song.Mp3", "x.WAV"}));

    // A word without wildcards is wrapped in stars and so matches anywhere in the name; x.WAV
    // drops out and Song.mp4 comes back.
    List.SetMask("song");
    EXPECT_EQ(List.Mask(), "*song*");
    EXPECT_EQ(Captions(), (TTexts{"Song.Mp3", "Song.mp4"}));
}

TEST_F(FileList, FileTypesChooseEntriesByTheirAttributes) {
    Disk.Folder("sub");
    Touch("plain.mp3");
    Touch(".hidden.mp3");
    // Without write permission the file counts as read-only besides being an archive file. A file
    // is listed only if the set covers all its attributes, so {ftArchive} alone leaves ro.mp3 out.
    chmod(Touch("ro.mp3").c_str(), 0444);
    // The pipe is the one entry here that counts as a system file, so it shows only for ftSystem
    // and ftAll. The folder "sub" is in each case, since folder rows follow DisplayDirectory and
    // not these types.
    ASSERT_EQ(mkfifo((Disk.Root() + "/pipe.fifo").c_str(), 0644), 0);
    List.SetDirectory(Disk.Root());
    const struct {
        TFileTypes types;
        TTexts captions;
    } cases[] = {
        {{ftArchive, ftReadonly}, {"sub", "plain.mp3", "ro.mp3"}},
        {{ftArchive}, {"sub", "plain.mp3"}},
        {{ftArchive, ftReadonly, ftHidden}, {"sub", ".hidden.mp3", "plain.mp3", "ro.mp3"}},
        {{ftAll}, {"sub", ".hidden.mp3", "pipe.fifo", "plain.mp3", "ro.mp3"}},
        {{ftSystem}, {"sub", "pipe.fifo"}},
    };
    for (const auto& c : cases) {
        List.SetFileTypes(c.types);
        EXPECT_EQ(Captions(), c.captions) << int(c.types.Raw());
    }
}

TEST_F(FileList, FolderRowsOnlyWhileDisplayDirectoryAndTheParentOnlyWhenAskedFor) {
    Disk.Folder("music/album");
    Touch("music/song.mp3");
    List.SetDirectory(Disk.Root() + "/music");
    EXPECT_EQ(Captions(), (TTexts{"album", "song.mp3"}));
    List.SetDisplayParentDir(true);
    EXPECT_EQ(Captions(), (TTexts{"..", "album", "song.mp3"}));
    EXPECT_EQ(Row("..")->SubItem(0), "") << "the parent is a folder row";
    // Turning folder rows off takes ".." away as well, although DisplayParentDir is still on.
    List.SetDisplayDirectory(false);
    EXPECT_EQ(Captions(), (TTexts{"song.mp3"}));
    // Off and on again, so that the second write is a real change; it still brings no parent row
    // while folder rows are off.
    List.SetDisplayParentDir(false);
    List.SetDisplayParentDir(true);
    EXPECT_EQ(Captions(), (TTexts{"song.mp3"}));
}

TEST_F(FileList, ARowCarriesItsDetailsAndTheColumnsLineUpForFilesAndFolders) {
    chmod(Touch("music/song.mp3", 123).c_str(), 0444);
    Disk.Folder("music/album");
    List.SetViewColumns({fiAll});
    List.SetDirectory(Disk.Root() + "/music");
    const TListItem* song = Row("song.mp3");
    const TListItem* album = Row("album");
    ASSERT_TRUE(song && album);
    const std::string dir = Disk.Root() + "/music/";
    // A file row has its full path as sub-item 0 and its details after it, ten in all. A folder
    // row has no such path and starts with the size, so each detail sits one place lower: the type
    // is 2 for the file and 1 for the folder, the attributes 6 and 5.
    ASSERT_EQ(song->SubItems().size(), 10u);
    EXPECT_EQ(song->SubItem(0), dir + "song.mp3");
    // The size is padded on the left to ten characters: seven spaces and three digits.
    EXPECT_EQ(song->SubItem(1), "       123");
    EXPECT_EQ(song->SubItem(2), Shell.TypeName(dir + "song.mp3", false));
    EXPECT_EQ(song->SubItem(6), "AR");
    EXPECT_EQ(song->SubItem(7), "song.mp3");
    EXPECT_EQ(song->SubItem(8), ".mp3");
    EXPECT_EQ(song->SubItem(9), dir);
    ASSERT_EQ(album->SubItems().size(), 9u);
    EXPECT_EQ(album->SubItem(0), "") << "a folder has no size text";
    EXPECT_EQ(album->SubItem(1), "Folder");
    EXPECT_EQ(album->SubItem(5), "D");

    // The pointers in song and album are used again below, so nothing from here on may list the
    // folder anew.
    List.SetViewStyle(TViewStyle::vsReport);
    List.BuildColumns();
    ASSERT_EQ(List.Items()->columnCount(), 10);
    const struct {
        TFileInfo column;
        std::string song;
        std::string album;
    } cases[] = {
        {fiName, "song.mp3", "album"},
        {fiSize, "       123", ""},
        {fiType, song->SubItem(2), "Folder"},
        {fiAttributes, "AR", "D"},
        {fiPath, dir, dir},
    };
    for (const auto& c : cases) {
        // PositionOf turns the kind of detail into the place where its column is shown. Both rows
        // are read at that same place, so the differing layouts of their sub-items must be evened
        // out by the model.
        const int at = List.Columns().PositionOf(c.column);
        EXPECT_EQ(Shown(song, at), c.song) << "column " << at;
        EXPECT_EQ(Shown(album, at), c.album) << "column " << at;
    }
    EXPECT_EQ(List.Items()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Size"));
}

TEST_F(FileList, ClickingTheNameHeaderTwiceReversesEachGroupAndNotTheGrouping) {
    Disk.Folder("a");
    Disk.Folder("b");
    Touch("c.mp3");
    Touch("d.mp3");
    List.SetViewStyle(TViewStyle::vsReport);
    List.resize(600, 300);
    List.show();
    // The header's sections have usable positions only once the window is laid out and shown, and
    // the clicks below are aimed by those positions.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&List));
    List.SetDirectory(Disk.Root());
    EXPECT_EQ(Captions(), (TTexts{"a", "b", "c.mp3", "d.mp3"}));

    std::vector<int> clicked;
    QObject::connect(&List, &TFileList::OnColumnClick,
                     [&](int column) { clicked.push_back(column); });
    auto* header = List.findChild<QTreeView*>()->header();
    // Aims five pixels inside the section's left edge, at half the header's height. The click goes
    // to the viewport because that is the widget of a scroll area that receives the mouse.
    const auto click = [&](int column) {
        const QPoint at(header->sectionViewportPosition(column) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    };
    // The name is the sort column from the start, so even this first click counts as a repeated
    // one and turns the direction round.
    click(0);
    EXPECT_TRUE(List.SortDescending());
    EXPECT_EQ(Captions(), (TTexts{"b", "a", "d.mp3", "c.mp3"}));
    click(0);
    EXPECT_FALSE(List.SortDescending());
    EXPECT_EQ(Captions(), (TTexts{"a", "b", "c.mp3", "d.mp3"}));
    EXPECT_EQ(clicked, (std::vector<int>{0, 0}));
}

TEST_F(FileList, SizesAndTimesSortAsValuesNewestFirstAndOtherHeadersKeepTheDirection) {
    // Text order would put "10" before "9" and "12/1/26" before "2/1/26".
    Touch("big.mp3", 100, 1769904000);   // 1 February 2026
    // The smallest file is also the newest and the largest the oldest, so rising size and newest
    // first give the same order, while the names give the reverse.
    Touch("small.mp3", 9, 1796083200);   // 1 December 2026
    Touch("middle.mp3", 10, 1780000000); // May 2026
    List.SetViewStyle(TViewStyle::vsReport);
    List.SetDirectory(Disk.Root());
    const struct {
        TFileInfo column;
        bool descending;
        TTexts captions;
    } steps[] = {
        {fiSize, false, {"small.mp3", "middle.mp3", "big.mp3"}},
        {fiSize, true, {"big.mp3", "middle.mp3", "small.mp3"}},
        {fiModified, true, {"big.mp3", "middle.mp3", "small.mp3"}},  // oldest first
        {fiModified, false, {"small.mp3", "middle.mp3", "big.mp3"}}, // newest first
        {fiName, false, {"big.mp3", "middle.mp3", "small.mp3"}},
        {fiCreated, false, {"big.mp3", "middle.mp3", "small.mp3"}}, // not shown: nothing
    };
    // The steps build on each other. A click on the column already sorted by flips the direction,
    // and a click on another shown column keeps it: size clicked twice ends descending, so the
    // first click on the time is descending too, and the second turns it back. A column that is
    // not shown changes neither direction nor order.
    for (const auto& step : steps) {
        List.ColumnClick(List.Columns().PositionOf(step.column));
        EXPECT_EQ(List.SortDescending(), step.descending) << step.column;
        EXPECT_EQ(Captions(), step.captions) << step.column;
    }
    List.SetViewStyle(TViewStyle::vsList);
    List.SetSortColumn(fiSize);
    EXPECT_EQ(Captions(), (TTexts{"big.mp3", "middle.mp3", "small.mp3"}))
        << "outside the report style the order waits for the next listing";
    // The new sort column takes effect now: 9, 10 and 100 bytes, in that order.
    List.Rescan();
    EXPECT_EQ(Captions(), (TTexts{"small.mp3", "middle.mp3", "big.mp3"}));
}

TEST_F(FileList, WritesListAgainExactlyAsTheirRulesSay) {
    Touch("a.mp3");
    int listings = 0;
    // The file exists once and is reported once per listing, so the number of its reports is the
    // number of listings.
    List.OnFileAdd = [&](TFileList*, TListItem*, const std::string&, const TFindData& entry) {
        listings += entry.Name == "a.mp3" ? 1 : 0;
    };
    // The order of the steps matters, as each starts from what the one before left. Writing
    // DisplayParentDir as false lists nothing only because folder rows were switched off earlier.
    const struct {
        const char* write;
        std::function<void(TFileList&)> run;
        bool lists;
    } steps[] = {
        {"Directory", [&](TFileList& l) { l.SetDirectory(Disk.Root()); }, true},
        {"same Directory", [&](TFileList& l) { l.SetDirectory(Disk.Root()); }, true},
        {"same Mask", [](TFileList& l) { l.SetMask("*.*"); }, true},
        {"same FileTypes",
         [](TFileList& l) {
             l.SetFileTypes({ftArchive, ftReadonly});
         },
         false},
        {"FileTypes", [](TFileList& l) { l.SetFileTypes({ftArchive}); }, true},
        {"same DisplayDirectory", [](TFileList& l) { l.SetDisplayDirectory(true); }, false},
        {"DisplayParentDir", [](TFileList& l) { l.SetDisplayParentDir(true); }, true},
        {"DisplayDirectory", [](TFileList& l) { l.SetDisplayDirectory(false); }, true},
        {"DisplayParentDir, no folders", [](TFileList& l) { l.SetDisplayParentDir(false); }, false},
        {"ViewColumns in list style", [](TFileList& l) { l.SetViewColumns({fiName}); }, false},
        {"SortColumn", [](TFileList& l) { l.SetSortColumn(fiName); }, false},
        {"ViewColumns in report style",
         [](TFileList& l) {
             // The new style and the new columns together may cost just one listing.
             l.SetViewStyle(TViewStyle::vsReport);
             l.SetViewColumns({fiName, fiPath});
         },
         true},
        {"same ViewColumns",
         [](TFileList& l) {
             l.SetViewColumns({fiName, fiPath});
         },
         false},
    };
    for (const auto& step : steps) {
        const int before = listings;
        step.run(List);
        EXPECT_EQ(listings - before, step.lists ? 1 : 0) << step.write;
    }
    EXPECT_EQ(List.Items()->columnCount(), 3) << "Name, Size and Path";
    // Only the name and the path were asked for; the size column is there all the same, between
    // them.
    EXPECT_EQ(List.Columns().ColumnMap, (std::vector<TFileInfo>{fiName, fiSize, fiPath}));
    EXPECT_NE(Row("a.mp3"), nullptr);
}

TEST_F(FileList, AFileTheFilterRefusesGetsNoRowButIsStillReported) {
    Touch("a.mp3");
    Touch("b.txt");
    Filter.On = true;
    // Extensions are given without the dot. The filter owns this list, and it counts only while On
    // is set.
    Filter.List = std::make_unique<TTexts>(TTexts{"mp3"});
    std::vector<TAdded> added;
    List.OnFileAdd = [&](TFileList*, TListItem* row, const std::string& path,
                         const TFindData& entry) {
        added.push_back({row, path, entry.Name});
    };
    List.SetDirectory(Disk.Root());
    EXPECT_EQ(Captions(), (TTexts{"a.mp3"}));
    ASSERT_EQ(added.size(), 2u);
    for (const TAdded& one : added) {
        EXPECT_EQ(one.Path, Disk.Root() + "/");
        // True for both files only if the row is missing for b.txt and present for a.mp3.
        EXPECT_EQ(one.Row == nullptr, one.Name == "b.txt") << one.Name;
    }
}

TEST_F(FileList, AFolderThatCannotBeListedGivesNoRowsAndTheNextIsStillListed) {
    const std::string notAFolder = Touch("plain.mp3");
    Touch("real/song.mp3");
    // The two folders that fail sort before "real", so its row proves that the listing went on
    // past them. The plain file gets a closing slash like a folder, since the text is completed
    // without looking at the disk.
    List.SetDirectory(Disk.Root() + "/missing;" + notAFolder + ";" + Disk.Root() + "/real");
    EXPECT_EQ(List.Directory(),
              Disk.Root() + "/missing/;" + notAFolder + "/;" + Disk.Root() + "/real/");
    EXPECT_EQ(Captions(), (TTexts{"song.mp3"}));
    ExpectRestored(TViewStyle::vsList);
}

TEST_F(FileList, ANameThatIsNotUtf8IsListedByteForByte) {
    // Neither byte is valid UTF-8 here, so a detour through QString would replace them and the
    // path would no longer find the file. The space and the dot also end the hex escapes, which
    // would otherwise swallow any hex digits that follow.
    const std::string name = "caf\xe9 \xff.mp3";
    const std::string path = Disk.File(name, "");
    List.SetViewColumns({fiAll});
    List.SetDirectory(Disk.Root());
    ASSERT_EQ(List.Items()->Count(), 1);
    const TListItem* row = List.Items()->Item(0);
    EXPECT_EQ(row->Caption(), name);
    EXPECT_EQ(row->SubItem(0), path);
    EXPECT_EQ(row->SubItem(7), name) << "the Dos name too";
}

TEST_F(FileList, ADirectoryWrittenDuringAListingLeavesOnlyTheNewFoldersRows) {
    for (int i = 0; i < 20; ++i)
        Touch("one/first" + std::to_string(i) + ".mp3");
    Touch("two/second0.mp3");
    Touch("two/second1.mp3");
    List.SetViewStyle(TViewStyle::vsReport);
    int calls = 0;
    List.OnFileAdd = [&](TFileList* sender, TListItem*, const std::string&, const TFindData&) {
        // The third report starts the second listing from inside the first. With its two files
        // that makes five calls; had the first carried on, there would be 22.
        if (++calls == 3)
            sender->SetDirectory(Disk.Root() + "/two");
    };
    List.SetDirectory(Disk.Root() + "/one");
    EXPECT_EQ(List.Directory(), Disk.Root() + "/two/");
    EXPECT_EQ(Captions(), (TTexts{"second0.mp3", "second1.mp3"}));
    EXPECT_EQ(calls, 5) << "the first listing stopped where it was taken over";
    ExpectRestored(TViewStyle::vsReport);
}

TEST_F(FileList, PendingEventsRunDuringAListingAndANewListingFromThemTakesOver) {
    for (int i = 0; i < 40; ++i)
        Touch("one/first" + std::to_string(i) + ".mp3");
    Touch("two/second.mp3");
    bool listing = false;
    bool ranDuringListing = false;
    // The test runs no event loop of its own, so this timer can fire only when SetDirectory lets
    // events through.
    QTimer::singleShot(0, &List, [&] {
        // Read before the nested listing, whose own reports set the flag back to false.
        ranDuringListing = listing;
        List.SetDirectory(Disk.Root() + "/two");
    });
    // A handler slow enough that the listing outlasts a frame: the listing lets pending events run
    // by the clock, so here time itself is what is waited for.
    List.OnFileAdd = [&](TFileList*, TListItem*, const std::string& path, const TFindData&) {
        listing = path == Disk.Root() + "/one/";
        // Forty files at two milliseconds each keep the listing busy for at least 80 milliseconds.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    };
    List.SetDirectory(Disk.Root() + "/one");
    EXPECT_TRUE(ranDuringListing);
    EXPECT_EQ(Captions(), (TTexts{"second.mp3"}));
    ExpectRestored(TViewStyle::vsList);
}

TEST_F(FileList, AnErrorDuringAListingStillRestoresCursorStyleAndBulkUpdate) {
    Touch("a.mp3");
    Touch("b.mp3");
    List.SetViewStyle(TViewStyle::vsSmallIcon);
    // By the time b.mp3 fails, a.mp3 has been handled, so the error strikes in the middle of the
    // bulk update. It passes through SetDirectory to the caller, and the restoring has to happen
    // on the way out.
    List.OnFileAdd = [](TFileList*, TListItem*, const std::string&, const TFindData& entry) {
        if (entry.Name == "b.mp3")
            throw std::runtime_error("handler failed");
    };
    EXPECT_THROW(List.SetDirectory(Disk.Root()), std::runtime_error);
    ExpectRestored(TViewStyle::vsSmallIcon);

    // Removed before the rescan, which would otherwise throw at b.mp3 again.
    List.OnFileAdd = nullptr;
    List.Rescan();
    EXPECT_EQ(Captions(), (TTexts{"a.mp3", "b.mp3"}));
}

TEST_F(FileList, AddFileMakesARowWithDetailsAndAFolderAPlaceholder) {
    const std::string song = Touch("music/song.mp3", 123);
    Disk.Folder("music/album");
    int reported = 0;
    List.OnFileAdd = [&](TFileList*, TListItem* row, const std::string& path, const TFindData&) {
        ++reported;
        EXPECT_EQ(path, Disk.Root() + "/music/");
        EXPECT_NE(row, nullptr);
    };
    const TListItem* row = List.AddFile(song);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Caption(), "song.mp3");
    EXPECT_EQ(row->SubItem(1), "       123");
    // The folder gets a row of its own laid out like other folder rows: an empty size first, then
    // the type. Its contents are not read.
    const TListItem* folder = List.AddFile(Disk.Root() + "/music/album");
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->Caption(), "????");
    EXPECT_EQ(folder->SubItem(0), "");
    EXPECT_EQ(folder->SubItem(1), "Folder");
    // A path with nothing behind it gives neither a row nor a report, so the count below stays at
    // two.
    EXPECT_EQ(List.AddFile(Disk.Root() + "/music/missing.mp3"), nullptr);
    EXPECT_EQ(reported, 2);
    EXPECT_EQ(List.Items()->Count(), 2) << "the folder is not listed";
}

// A folder past the longest path the system takes at once (PATH_MAX) is listed whole, the
// parent's row and the files' details too, and a file there is added by its path.
TEST_F(FileList, AFolderBeyondTheLongestPathIsListedWhole) {
    // The callback gets an open descriptor for each level and acts only at the last. The entries
    // are made relative to it, because the full path is too long to hand to the system in one
    // call.
    const std::string deep = Disk.Chain(2100, [](int fd, int level, const std::string&) {
        if (level != 2100)
            return;
        for (const char* name : {"a.mp3", "b.mp3", "c.mp3"})
            TTempTree::FileAt(fd, name);
        ASSERT_EQ(mkdirat(fd, "album", 0755), 0);
    });
    // Guards the test itself: on a path within the limit the checks below would prove nothing.
    // Each of the 2100 levels adds at least a slash and one character, so 4200 or more in all.
    ASSERT_GT(deep.size(), std::size_t{PATH_MAX});
    List.SetDisplayParentDir(true);
    List.SetDirectory(deep);
    EXPECT_EQ(Captions(), (TTexts{"..", "album", "a.mp3", "b.mp3", "c.mp3"}));
    ASSERT_NE(Row("a.mp3"), nullptr);
    EXPECT_EQ(Row("a.mp3")->SubItem(0), deep + "/a.mp3");
    EXPECT_EQ(Row("a.mp3")->SubItem(1), "         1") << "its size, found relative to its folder";
    ExpectRestored(TViewStyle::vsList);

    // Lists another folder first, so that AddFile has to find the deep file from its path alone.
    List.SetDirectory(Disk.Root());
    const TListItem* row = List.AddFile(deep + "/c.mp3");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Caption(), "c.mp3");
    EXPECT_EQ(List.AddFile(deep + "/missing.mp3"), nullptr);
}
