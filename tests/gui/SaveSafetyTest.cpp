// SPDX-License-Identifier: GPL-3.0-or-later
// Saves that lose nothing without a word, files that are not what a playlist file must be, and
// exits that neither trap the user nor lose the settings when the system ends the program.
#include "support/PlaylistFixture.h"

#include "core/formats/OwnSettings.h"
#include "core/fs/FileIo.h"
#include "core/rules/FileTypeFilter.h"
#include "features/SessionKeeper.h"

#include <QAction>
#include <QDialog>
#include <QElapsedTimer>
#include <QSignalSpy>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Drives the window's save, load and exit commands on real files and compares what the disk, the
// playlist and the message boxes hold afterwards. Save and Load queue a name for the file dialog
// and then trigger the menu command, while FileText and Rows read the results back. Whether an
// exit went through is seen from the window's FilterList, which is null after the close and still
// set while the window stays. The exit tests that loop over cases wipe the config folder and
// create a new window for each. The last test covers the application's handling of termination
// signals and needs none of these helpers.
class SaveSafety : public PlaylistFixture {
protected:
    // A missing file reads as "-", which keeps it apart from a file that is there but empty.
    std::string FileText(const std::string& path) { return ReadFileIfExists(path).value_or("-"); }
    // The name has to be queued before the trigger, because the dialog asks for it while the
    // command runs.
    void Save(const std::string& path) {
        Dialogs.FileNames.push_back(path);
        Window->Save1->trigger();
    }
    void Load(const std::string& path) {
        Dialogs.FileNames.push_back(path);
        Window->Open1->trigger();
    }
    // Path → caption of every row.
    std::map<std::string, std::string> Rows() {
        // Keyed by path, so the order of the rows does not count and two rows of the same path
        // would show as one.
        std::map<std::string, std::string> rows;
        for (int i = 0; i < Items().Count(); ++i)
            rows[Items().Item(i)->SubItem(0)] = Items().Item(i)->Caption();
        return rows;
    }
    // Puts a plain file where the folder should be, so nothing can be created inside it. Unlike
    // permission bits, this stops root as well.
    void BlockConfigFolder() { ReplaceFile(ConfigPath(), "in the way"); }
};

// A NUL byte cannot be part of a file name at all: the kernel takes names as C strings, so a
// name handed over with one ends there. Every other byte can, and goes through as follows.
TEST_F(SaveSafety, NamesWithLineBreaksEndOfTextAndOtherBytesGoThroughAddSaveAndLoad) {
    // CR and 0x1A cannot be kept in a path inside a playlist file, while a lone LF can, as can
    // bytes that are not UTF-8. In the caption CR, LF and 0x1A each become one space, and ordinary
    // spaces stay as they are.
    const struct {
        std::string name;
        std::string caption; // after the add
        bool saved;          // whether a playlist file can hold the path
    } cases[] = {
        {"plain.mp3", "plain.mp3", true},
        {"cr\rname.mp3", "cr name.mp3", false},
        {"lf\nname.mp3", "lf name.mp3", true},
        {"eof\x1Aname.mp3", "eof name.mp3", false},
        {" spaced  name .mp3", " spaced  name .mp3", true},
        {"latin\xE9\xFF.mp3", "latin\xE9\xFF.mp3", true},
    };
    std::map<std::string, std::string> saved;
    // These names are expected the way the box shows them, with a visible symbol in place of CR
    // and 0x1A.
    std::vector<QString> leftOut;
    for (const auto& c : cases) {
        const std::string path = Playable("songs/" + c.name);
        if (c.saved)
            saved[path] = c.caption;
        else
            leftOut.push_back(QString::fromUtf8(path)
                                  .replace(QChar(u'\r'), QChar(u'\u240D'))
                                  .replace(QChar(u'\x1A'), QChar(u'\u241A')));
    }
    Window->FileList->AddFile(Disk.Path("songs"));
    std::map<std::string, std::string> added;
    for (const auto& c : cases)
        added[Disk.Path("songs/" + c.name)] = c.caption;
    EXPECT_EQ(Rows(), added) << "every file is added; no caption holds CR, LF or 0x1A";

    const std::string list = Disk.Path("list.mpl");
    Save(list);
    // One box for the whole save, although two names are left out.
    ASSERT_EQ(Dialogs.Boxes.size(), 1u) << "the save names what it left out";
    EXPECT_EQ(Dialogs.Boxes[0].Caption, "Kestrova");
    EXPECT_EQ(Dialogs.Boxes[0].Buttons, TMsgButtons::Ok);
    for (const QString& name : leftOut) {
        // The name has to fill a line of its own, either followed by a line break or at the very
        // end of the text.
        EXPECT_TRUE(Dialogs.Boxes[0].Text.contains(QLatin1Char('\n') + name + QLatin1Char('\n')) ||
                    Dialogs.Boxes[0].Text.endsWith(QLatin1Char('\n') + name))
            << Dialogs.Boxes[0].Text.toStdString();
    }

    // The box from the save is dropped, so that any box found after the load comes from the load.
    Dialogs.Boxes.clear();
    Items().Clear();
    Load(list);
    EXPECT_EQ(Rows(), saved) << "what was saved comes back whole";
    EXPECT_TRUE(Dialogs.Boxes.empty()) << "nothing in the file failed to load";
}

TEST_F(SaveSafety, ACaptionEditedWithLineBreaksIsStoredAsOneLine) {
    AddEntries(1);
    const QModelIndex first = Items().index(0, 0);
    // The edit goes through the model as an edit in the list would. LF, CR and 0x1A each turn into
    // one space, which leaves a space at the end of the caption.
    EXPECT_TRUE(Items().setData(first, QStringLiteral("two\nlines\rand\x1A"), Qt::EditRole));
    EXPECT_EQ(Items().Item(0)->Caption(), "two lines and ");
    // A stored caption with a lone LF (which the reader passes on) is made one line as well.
    const std::string song = Playable("song.wav");
    // The first line is the file's heading, and any text does there. The rest is a caption line
    // and a path line, each ended by CR LF, so the lone LF stays inside the caption.
    const std::string list = Disk.File("lf.mpl", "h\r\nA\nB\r\n" + song + "\r\n");
    Load(list);
    EXPECT_EQ(Rows(), (std::map<std::string, std::string>{{song, "A B"}}));
}

TEST_F(SaveSafety, APlaylistFileThatIsNotARegularFileFailsAtOnce) {
    // Opening a FIFO to read normally waits until someone writes to it, and /dev/zero never comes
    // to an end. A load that did not check the kind of file first would hang here.
    const std::string fifo = Disk.Path("fifo.mpl");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    for (const std::string& path : {fifo, std::string("/dev/zero")}) {
        // A row has to be there before the load, or the count of 0 at the end would prove nothing.
        AddEntries(1);
        Dialogs.Boxes.clear();
        Load(path);
        ASSERT_EQ(Dialogs.Boxes.size(), 1u) << path;
        EXPECT_EQ(Dialogs.Boxes[0].Text.toStdString(), "Cannot open file " + path + ".");
        EXPECT_EQ(Items().Count(), 0) << "the playlist was emptied first, as for any load";
    }
}

TEST_F(SaveSafety, ASaveIsRefusedOverAReadOnlyFileAndKeepsLinksAndLongNames) {
    AddEntries(1);
    const std::string expected = "Kestrova v1.1 PlayList File\r\nA\r\n/music/a.wav\r\n";
    const std::string readOnly = Disk.File("read-only.mpl", "old");
    ::chmod(readOnly.c_str(), 0444);
    const std::string target = Disk.File("target.mpl", "old");
    const std::string link = Disk.Link("target.mpl", "link.mpl");
    // 251 letters and ".mpl" make 255 bytes, the longest name common Linux file systems take. A
    // save that went through a temporary file named by adding to this name would fail.
    const std::string longName = Disk.File(std::string(251, 'n') + ".mpl", "old");
    // For the link, chosen and written differ: the save is given the link, and the bytes have to
    // arrive in its target. Root may write to a file whatever its mode, so the refusal for the
    // read-only file cannot be left to the system.
    const struct {
        const char* name;
        std::string chosen;
        std::string written;
        std::string bytes; // what the written file holds afterwards
        QString box;       // the error shown, if any
    } cases[] = {
        {"read-only, even for root", readOnly, readOnly, "old",
         QStringLiteral("File access denied.")},
        {"through a link", link, target, expected, QString()},
        {"a name of 255 bytes", longName, longName, expected, QString()},
    };
    for (const auto& c : cases) {
        Dialogs.Boxes.clear();
        Save(c.chosen);
        EXPECT_EQ(FileText(c.written), c.bytes) << c.name;
        ASSERT_EQ(Dialogs.Boxes.size(), c.box.isEmpty() ? 0u : 1u) << c.name;
        if (!c.box.isEmpty()) {
            EXPECT_EQ(Dialogs.Boxes[0].Text, c.box) << c.name;
        }
    }
    // lstat looks at the link itself. stat would follow it and report the target, even if the link
    // had been replaced by a file.
    struct stat info {};
    ::lstat(link.c_str(), &info);
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link is still a link";
}

TEST_F(SaveSafety, AFilterEntryTheFileCannotHoldIsLeftOutAndNamed) {
    *Window->FilterList = {"wav", "m\np3", "ogg", "x\ry", std::string("n\0l", 3)};
    // The exit writes the filter list. The three entries with a line break or a NUL are left out,
    // and the others are still written in their order.
    Window->Exit1->trigger();
    EXPECT_EQ(FileText(ConfigFile(FilterFileName)), "wav\r\nogg\r\n");
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Icon, TMsgIcon::Warning);
    // The left-out entries close the text, one to a line in the order of the list, with a visible
    // symbol for each byte that could not be stored.
    EXPECT_TRUE(Dialogs.Boxes[0].Text.endsWith(QStringLiteral("\nm\u240Ap3\nx\u240Dy\nn\u2400l")))
        << Dialogs.Boxes[0].Text.toStdString();
    EXPECT_EQ(Window->FilterList, nullptr) << "the close went on";
}

// Whatever keeps the config folder from being written, an exit either completes or offers to
// end without saving, from its first try on; what keeps only the session from being written is
// said once and never holds the exit back.
TEST_F(SaveSafety, EveryExitThatCannotSaveOffersToEndWithoutSavingAndNoSessionFailureBlocksIt) {
    const std::string config = ConfigPath();
    const std::string session = ConfigFile(SessionFileName);
    const std::string flt = ConfigFile(FilterFileName);
    const std::string ownSettings = ConfigFile(OwnSettingsFileName);
    // Every case starts without a config folder, so a case that puts something inside it has to
    // create it first.
    const auto folder = [config] { std::filesystem::create_directories(config); };
    const QString unkept = QStringLiteral("The playlist could not be kept for the next start:\n\n");
    // The two errors are independent. Where settingsError is set, the exit asks before it ends;
    // where only sessionError is set, a box tells of it and the exit completes.
    const struct {
        const char* name;
        std::function<void()> prepare; // after the start, before the exit
        std::string settingsError;     // what the offer names; empty where the exit completes
        std::string sessionError;      // what the session's box names; empty for none
        bool linkReplaced = false;     // a link at session.mpl gives way to the session's file
    } cases[] = {
        {"the config folder is a file", [this] { BlockConfigFolder(); },
         "Cannot create file " + flt + ".", "Cannot create file " + session + "."},
        {"Kesto.flt is a folder",
         [folder, flt] { folder(), std::filesystem::create_directory(flt); },
         "Cannot create file " + flt + ".", ""},
        {"Kesto.ini is read-only",
         [folder, this] {
             folder();
             ReplaceFile(ConfigFile(SettingsFileName), "old");
             ::chmod(ConfigFile(SettingsFileName).c_str(), 0444);
         },
         "File access denied.", ""},
        {"Kestrova.conf is a folder and a setting changed",
         [folder, ownSettings, this] {
             // A folder stands at the file's own path, and a file cannot be moved over a folder,
             // not even by root.
             folder(), std::filesystem::create_directory(ownSettings);
             Window->OwnSettings().SetValue(OwnKeys::RestoreSession, true);
         },
         "Cannot create file " + ownSettings + ".", ""},
        {"session.mpl is a folder",
         [folder, session] { folder(), std::filesystem::create_directory(session); }, "",
         "Cannot create file " + session + "."},
        {"session.mpl is a FIFO", [folder, session] { folder(), ::mkfifo(session.c_str(), 0644); },
         "", "Cannot create file " + session + "."},
        // The session is never written through a link: the link itself is replaced.
        {"session.mpl is a link to /dev/zero",
         [folder, session] { folder(), ::symlink("/dev/zero", session.c_str()); }, "", "", true},
        {"session.mpl is a link into a missing folder",
         [folder, session] { folder(), ::symlink("gone/session.mpl", session.c_str()); }, "", "",
         true},
        {"session.mpl is a dangling link in the folder",
         [folder, session] { folder(), ::symlink("kept.mpl", session.c_str()); }, "", "", true},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(config);
        // The window is created before prepare runs, so the start meets no obstacle and only the
        // exit does.
        CreateWindow();
        c.prepare();
        Dialogs.Boxes.clear();
        Window->Exit1->trigger();
        // The order counts: the box about the session comes first, then the offer to end without
        // saving.
        std::vector<TFakeDialogs::TShownBox> expected;
        if (!c.sessionError.empty())
            expected.push_back({QStringLiteral("Kestrova"),
                                unkept + QString::fromStdString(c.sessionError), TMsgIcon::Warning,
                                TMsgButtons::Ok});
        const QString offer =
            QString::fromStdString(c.settingsError) + QStringLiteral("\n\nExit without saving?");
        if (!c.settingsError.empty())
            expected.push_back(
                {QStringLiteral("Kestrova"), offer, TMsgIcon::Stop, TMsgButtons::YesNoDefaultNo});
        EXPECT_EQ(Dialogs.Boxes.size(), expected.size()) << c.name;
        // The check of the size above does not stop the test, so the loop goes no further than the
        // shorter of the two lists.
        for (std::size_t i = 0; i < std::min(expected.size(), Dialogs.Boxes.size()); ++i) {
            EXPECT_EQ(Dialogs.Boxes[i].Caption, expected[i].Caption) << c.name;
            EXPECT_EQ(Dialogs.Boxes[i].Text, expected[i].Text) << c.name;
            EXPECT_EQ(Dialogs.Boxes[i].Icon, expected[i].Icon) << c.name;
            EXPECT_EQ(Dialogs.Boxes[i].Buttons, expected[i].Buttons) << c.name;
        }
        if (c.settingsError.empty()) {
            EXPECT_EQ(Window->FilterList, nullptr) << c.name << ": the exit went on";
            EXPECT_TRUE(FileExists(ConfigFile(SettingsFileName))) << c.name;
            // The session's file now stands in place of the link, and the link's target was not
            // created on the way.
            if (c.linkReplaced) {
                struct stat info {};
                EXPECT_EQ(::lstat(session.c_str(), &info), 0) << c.name;
                EXPECT_TRUE(S_ISREG(info.st_mode)) << c.name << ": the link gave way to a file";
                EXPECT_FALSE(FileExists(ConfigFile("/kept.mpl"))) << c.name << ": nothing made";
            }
            // The window goes before the next case removes the config folder.
            Window.reset();
            continue;
        }
        EXPECT_NE(Window->FilterList, nullptr) << c.name << ": the box's default, No, keeps it";

        // Asked again at every try; the session's failure was said already.
        Dialogs.Boxes.clear();
        // The second exit command must behave like the first. Only the offer comes back, so one
        // box is expected even where the first try showed two.
        Window->Exit2->trigger();
        EXPECT_EQ(Dialogs.Boxes.size(), 1u) << c.name;
        EXPECT_EQ(Dialogs.Boxes.empty() ? QString() : Dialogs.Boxes.back().Text, offer) << c.name;
        EXPECT_NE(Window->FilterList, nullptr) << c.name;

        // The boxes were not cleared since the exit before, so the two counted below are the offer
        // from that try and the one answered with Yes here.
        Dialogs.Answers = {TMsgResult::Yes};
        Window->Exit1->trigger();
        EXPECT_EQ(Dialogs.Boxes.size(), 2u) << c.name;
        EXPECT_EQ(Window->FilterList, nullptr) << c.name << ": Yes ends it";
        Window.reset();
    }
}

TEST_F(SaveSafety, AClosePromptedByASignalSavesOnceAndEndsWithoutABox) {
    const struct {
        const char* name;
        bool blocked;
        bool hidden; // in the tray
        std::vector<std::string> filter;
        std::string written;
    } cases[] = {
        {"saved", false, false, {"wav", "mp3"}, "wav\r\nmp3\r\n"},
        {"saved from the tray", false, true, {"wav"}, "wav\r\n"},
        {"an entry left out is not asked about", false, false, {"wav", "m\np3"}, "wav\r\n"},
        {"the config folder cannot be written", true, false, {"wav"}, "-"},
    };
    // The same outcome is asked of every case: no box, the window gone and the program ended. Only
    // the filter file differs, and where the config folder is blocked it does not exist and reads
    // as "-".
    for (const auto& c : cases) {
        std::filesystem::remove_all(ConfigPath());
        CreateWindow();
        Dialogs.Boxes.clear();
        if (c.blocked)
            BlockConfigFolder();
        *Window->FilterList = c.filter;
        if (c.hidden)
            Window->hide();
        // Set before the exit, as it is what keeps the close from asking. With nobody there to
        // answer, a box would hold up the end of the program.
        Window->EndingBySignal = true;
        Window->Exit1Click();
        EXPECT_TRUE(Dialogs.Boxes.empty()) << c.name;
        EXPECT_EQ(Window->FilterList, nullptr) << c.name << ": the program ended";
        EXPECT_FALSE(Window->isVisible()) << c.name;
        EXPECT_EQ(FileText(ConfigFile(FilterFileName)), c.written) << c.name;
        Window.reset();
    }
}

using EndSignals = WindowFixture;

// Spins the event loop until the spy saw a signal or two seconds went by.
void WaitFor(const QSignalSpy& spy) {
    // The wait has a limit, so a signal that never arrives fails the count in the test instead of
    // hanging it.
    QElapsedTimer clock;
    clock.start();
    while (spy.count() == 0 && clock.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST_F(EndSignals, EachTerminationSignalArrivesOnceAfterAnOpenDialogWasCancelled) {
    TApplication& application = *TApplication::Instance();
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        // The spy is connected before the watch begins, so that no request can slip by unseen.
        QSignalSpy spy(&application, &TApplication::EndRequested);
        application.WatchEndSignals();
        QDialog dialog;
        dialog.setModal(true);
        // Shown and not executed: exec would start a loop of its own and the test could not go on
        // to raise the signal.
        dialog.show();
        ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
        ::raise(signalNumber);
        // The request reaches the spy by way of the event loop, so it has to be spun before the
        // count is read.
        WaitFor(spy);
        ASSERT_EQ(spy.count(), 1) << signalNumber;
        EXPECT_EQ(spy[0][0].toInt(), signalNumber);
        EXPECT_FALSE(dialog.isVisible()) << "the dialog was cancelled first";
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        ::raise(signalNumber);
        // The second signal gets its chance to be handled here; without it the count would still
        // be 1 whether or not the repeat is ignored.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_EQ(spy.count(), 1) << "the end is asked for once";
        // Ends this watch, so that the next signal number starts with a new one and is again
        // reported once.
        application.StopWatchingEndSignals();
    }
}

} // namespace
