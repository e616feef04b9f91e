// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file as the window reads and writes it: a round trip keeps every value, a short
// or broken file stops where the file says, and a save that fails loses nothing.
#include "support/WindowFixture.h"

#include "core/formats/MplFormat.h"
#include "core/formats/SettingsFormat.h"
#include "core/fs/FileIo.h"
#include "core/rules/FileTypeFilter.h"
#include "fileviews/FileListView.h"
#include "platform/widgets/TAMAdvLed.h"
#include "platform/widgets/TLCDLabel.h"
#include "platform/widgets/TTrackBar.h"
#include "platform/widgets/TTrayIcon.h"
#include "platform/widgets/TWinRoller.h"
#include "platform/widgets/Tdirtree.h"
#include "platform/widgets/Toolbar97.h"
#include "platform/widgets/ToolbarButton97.h"

#include <QAction>
#include <QDir>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>

#include <functional>
#include <unistd.h>

namespace {

// Adds to the window fixture what these tests need to look at the file as text. Many of them go by
// line numbers, because each value has its fixed line.
class SettingsFileTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // Made ahead of any window, so that a test can put a playlist or a settings file there
        // first.
        QDir().mkpath(QString::fromStdString(ConfigPath()));
    }
    // Gives "-" when there is no file, so that a missing file does not look like an empty one.
    std::string Stored() { return ReadFileIfExists(ConfigFile(SettingsFileName)).value_or("-"); }
    void Store(const std::string& text) {
        // Made again here because a test may have removed the folder since SetUp.
        QDir().mkpath(QString::fromStdString(ConfigPath()));
        ReplaceFile(ConfigFile(SettingsFileName), text);
    }
    // Line `line` (from 1) of the stored file.
    std::string StoredLine(int line) {
        const std::string text = Stored();
        std::size_t start = 0;
        for (int i = 1; i < line; ++i)
            start = text.find("\r\n", start) + 2;
        return text.substr(start, text.find("\r\n", start) - start);
    }
    // A playlist of one entry that the fake device plays; returns the playlist's path.
    std::string MakePlaylist(const std::string& path) {
        const std::string song = Playable("song.wav");
        ReplaceFile(path, PlayListFileText({{"Song", song}}));
        return path;
    }
    // Closes the window as Ctrl+X does; whether the close completed.
    bool Exit() {
        // False means that the close was called off, as when a save fails and its question is
        // answered with No; the window can then be closed again later.
        Window->Exit2->trigger();
        return Window->Closed;
    }
};

} // namespace

TEST_F(SettingsFileTest, DockNamesNameTheWindowsFourDocksAndFloating) {
    TKestrova& window = CreateWindow();
    const std::pair<TDock97*, const char*> table[] = {{window.Dock971, "dTop1"},
                                                      {window.Dock974, "dBottom"},
                                                      {window.Dock973, "dLeft"},
                                                      {window.Dock975, "dRight"},
                                                      {nullptr, "dNone"}};
    for (const auto& [dock, name] : table) {
        EXPECT_EQ(window.DockName(dock), name);
        // A null dock is a real answer here and means floating, so the result is an optional
        // around the pointer: "dNone" gives a value that is null, while an unknown name gives no
        // value.
        EXPECT_EQ(window.DockByName(name), std::optional<TDock97*>(dock)) << name;
    }
    EXPECT_EQ(window.DockByName("dMiddle"), std::nullopt);
}

// Each case uses three windows. The first is changed and closed, the second reads the file and
// writes it again, and the third reads that second file and is handed to the check. A value lost
// in either write or either read shows up.
TEST_F(SettingsFileTest, ARoundTripRestoresEveryValue) {
    const struct {
        const char* name;
        std::function<void(TKestrova&)> change;
        std::function<void(TKestrova&)> check; // on the window that read the file back
    } cases[] = {
        {"maximized", [](TKestrova& w) { w.showMaximized(); },
         [](TKestrova& w) {
             EXPECT_TRUE(w.isMaximized());
             EXPECT_TRUE(w.isVisible());
         }},
        {"browser panel hidden with its height",
         [](TKestrova& w) {
             // The height is set before the panel is hidden, so the file has to carry the 90 of a
             // panel that takes no space at exit.
             w.Splitter2->setSizes({90, w.Splitter2->height() - 90});
             w.ExplorerToggle2->trigger();
         },
         [](TKestrova& w) {
             EXPECT_TRUE(w.Panel1->isHidden());
             EXPECT_TRUE(w.Splitter2->handle(1)->isHidden());
             EXPECT_EQ(w.BrowserPanelHeight(), 90);
             w.ExplorerToggle2->trigger();
             // The splitter gives the panel its height while events are handled, so the height is
             // read only after that.
             QCoreApplication::processEvents();
             EXPECT_EQ(w.Panel1->height(), 90) << "shown again, it has its height back";
         }},
        {"text off, Windows colours, detailed, no hot tracking",
         [](TKestrova& w) {
             w.ImageBut2->trigger();
             w.ToggleColorScheme1->trigger();
             w.Detailed2->trigger();
             w.HotTrack1->trigger();
         },
         [](TKestrova& w) {
             EXPECT_FALSE(w.ImageBut->isChecked());
             EXPECT_FALSE(w.ImageBut2->isChecked());
             EXPECT_EQ(w.Play->size(), QSize(27, 24));
             EXPECT_TRUE(w.WindowsColors);
             EXPECT_TRUE(w.ToggleColorScheme1->isChecked());
             EXPECT_NE(w.Dock971->Color(), QColor(106, 174, 215));
             EXPECT_EQ(w.FileList->ViewStyle(), TViewStyle::vsReport);
             EXPECT_TRUE(w.Detailed1->isChecked());
             EXPECT_FALSE(w.List1->isChecked());
             EXPECT_FALSE(w.FileList->HotTrack());
             EXPECT_FALSE(w.ToggleHotTrack->isChecked());
             EXPECT_FALSE(w.HotTrack1->isChecked());
         }},
        {"floating toolbar with its position",
         [](TKestrova& w) {
             // A negative position must survive as it is: a toolbar may float on a screen to the
             // left of the main one.
             w.TBOPtions->Float(QPoint(-150, 40));
             w.TBSystem->DockTo(w.Dock973, 20);
         },
         [](TKestrova& w) {
             EXPECT_TRUE(w.TBOPtions->Floating());
             EXPECT_EQ(w.TBOPtions->pos(), QPoint(-150, 40));
             EXPECT_EQ(w.TBSystem->DockedTo(), w.Dock973);
             // In the left dock the offset runs downwards, so the 20 given when docking comes back
             // as the y position.
             EXPECT_EQ(w.TBSystem->y(), 20);
             EXPECT_EQ(w.TBFunctions->DockedTo(), w.Dock971);
         }},
        {"bounds and toolbars hidden",
         [](TKestrova& w) {
             // The check below looks at the size alone. The position, with its negative left edge,
             // is covered by the loop, which compares all the settings as text.
             w.setGeometry(-200, 30, 500, 380);
             w.FunctionsToolbar1->trigger();
             w.OptionsToolbar1->trigger();
         },
         [](TKestrova& w) {
             EXPECT_EQ(w.size(), QSize(500, 380));
             EXPECT_FALSE(w.TBFunctions->Visible());
             EXPECT_FALSE(w.FunctionsToolbar1->isChecked());
             EXPECT_FALSE(w.TBOPtions->Visible());
             EXPECT_TRUE(w.TBSystem->Visible());
         }},
        {"NoLoop and Shuffle",
         [](TKestrova& w) {
             // Loop is on and shuffle off in a new window, so one trigger each moves both away
             // from what a window would show without a file.
             w.Loop1->trigger();
             w.Shuffle2->trigger();
         },
         [](TKestrova& w) {
             EXPECT_FALSE(w.LoopOn);
             EXPECT_TRUE(w.ShuffleOn);
             EXPECT_FALSE(w.Loop1->isChecked());
             EXPECT_FALSE(w.LoopN->isChecked());
             EXPECT_FALSE(w.LedL->Lit());
             EXPECT_TRUE(w.Shuffle1->isChecked());
             EXPECT_TRUE(w.Shuffle2->isChecked());
             EXPECT_TRUE(w.LedS->Lit());
         }},
        {"empty default playlist, filter off and the playlists' folder",
         [](TKestrova& w) {
             w.DefaultPlayList.clear();
             w.FilterOn = false;
             w.PlayListDir = "/lists/of mine";
         },
         [](TKestrova& w) {
             EXPECT_EQ(w.DefaultPlayList, w.Services().ConfigFolder.Path() + "/default.mpl");
             EXPECT_FALSE(w.FilterOn);
             EXPECT_EQ(w.PlayListDir, "/lists/of mine");
         }},
        {"rolled up",
         [](TKestrova& w) {
             // The size is set before rolling up, because the 400 must come back in a window that
             // starts rolled up and was itself not seen at that height.
             w.resize(450, 400);
             w.WinRoller->SetRoller(true);
         },
         [](TKestrova& w) {
             EXPECT_TRUE(w.WinRoller->Roller());
             EXPECT_EQ(w.height(), w.menuBar()->sizeHint().height());
             w.WinRoller->SetRoller(false);
             EXPECT_EQ(w.height(), 400) << "rolled down, it has its height back";
         }},
        {"a folder in the tree", [this](TKestrova& w) { w.dirtree1->SetDirectory(Disk.Root()); },
         [this](TKestrova& w) { EXPECT_EQ(w.dirtree1->Directory(), Disk.Root() + "/"); }},
        {"small icons", [](TKestrova& w) { w.FileList->SetViewStyle(TViewStyle::vsSmallIcon); },
         [](TKestrova& w) { EXPECT_EQ(w.FileList->ViewStyle(), TViewStyle::vsSmallIcon); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case begins as a first start, so no setting of the case before it is carried over.
        QDir(QString::fromStdString(ConfigPath())).removeRecursively();
        TKestrova& first = CreateWindow();
        c.change(first);
        // Taken while the first window is still open, as the values the file ought to hold.
        TSettingsValues written = first.StoredSettings();
        if (written.DefaultPlayList.empty())
            written.DefaultPlayList = first.DefaultPlayListStandIn();
        ASSERT_TRUE(Exit());
        const std::string bytes = Stored();
        // The file has a fixed number of lines, 40, whatever the values are; a value that added or
        // dropped one would shift those after it.
        EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 40);

        TSettingsValues read = CreateWindow().StoredSettings();
        if (written.Maximized) // the bounds of a maximized window are not read back
            read.Left = written.Left, read.Top = written.Top, read.Width = written.Width,
            read.Height = written.Height;
        // Compares the text made from both sets of values, so every value that reaches the file
        // takes part, and a failure shows the lines that differ.
        EXPECT_EQ(SettingsFileText(read), SettingsFileText(written));
        ASSERT_TRUE(Exit());
        // A maximized window is left out because its bounds are not read back, so the second exit
        // may write other ones.
        if (!written.Maximized) {
            EXPECT_EQ(Stored(), bytes) << "a second exit writes the same bytes";
        }
        c.check(CreateWindow());
    }
}

TEST_F(SettingsFileTest, AWindowHiddenAtExitStartsHiddenOnlyWhereATrayCanBringItBack) {
    for (const bool tray : {true, false}) {
        SCOPED_TRACE(tray);
        ::unlink(ConfigFile(SettingsFileName).c_str());
        // The first window needs a tray in both passes, since a click on the tray icon is what
        // hides it.
        Tray = true;
        TKestrova& first = CreateWindow();
        Q_EMIT first.TrayIcon->OnClick();
        ASSERT_FALSE(first.isVisible());
        first.Exit1->trigger();
        EXPECT_EQ(StoredLine(27), "FormHidden");

        // The same stored file now meets a desktop with or without a tray, so the tray alone makes
        // the difference.
        Tray = tray;
        // Created only now, so the first window had no list to load while the second one finds it.
        MakePlaylist(ConfigPath() + "/default.mpl");
        TKestrova& again = CreateWindow();
        // Starting hidden without a tray would leave the user no way to reach the window.
        EXPECT_EQ(again.isVisible(), !tray);
        EXPECT_EQ(again.FileList->Items()->Count(), 1) << "the default playlist is loaded";
        EXPECT_TRUE(Dialogs.Boxes.empty());
    }
}

TEST_F(SettingsFileTest, FilesOnTheCommandLineTakeThePlaceOfTheDefaultPlaylist) {
    TSettingsValues values;
    values.DefaultPlayList = MakePlaylist(Disk.Path("list.mpl"));
    values.Width = 430, values.Height = 400, values.PanelHeight = 100;
    values.Options = {TDockPlace::dTop1, 217, 0};
    values.System = {TDockPlace::dRight, 0, 0};
    values.Functions = {TDockPlace::dTop1, 0, 0};
    values.TrackBar = {TDockPlace::dBottom, 0, 0};
    Store(SettingsFileText(values));
    // Only the flag is set and no file is handed over, so the list stays empty unless the default
    // playlist is loaded by mistake.
    FilesGiven = true;
    TKestrova& window = CreateWindow();
    EXPECT_EQ(window.DefaultPlayList, values.DefaultPlayList) << "still the default for later";
    EXPECT_EQ(window.FileList->Items()->Count(), 0) << "neither loaded nor started";
    EXPECT_TRUE(Media.Opened.empty());
}

TEST_F(SettingsFileTest, AFileEndingAfterLineThirtyReadsTheRestAsEmpty) {
    TSettingsValues values;
    values.DefaultPlayList = MakePlaylist(Disk.Path("list.mpl"));
    values.Left = 20, values.Top = 30, values.Width = 430, values.Height = 400;
    values.PanelHeight = 100;
    values.Options = {TDockPlace::dTop1, 217, 0};
    values.System = {TDockPlace::dRight, 0, 0};
    values.Functions = {TDockPlace::dTop1, 0, 0};
    values.TrackBar = {TDockPlace::dBottom, 0, 0};
    values.TrackBarWidth = 300;
    values.TrackBarHeight = 24;
    values.FunctionsVisible = false;
    std::string text = SettingsFileText(values);
    // Each round sets end just behind the next line end, so after 30 rounds it marks the length of
    // the first thirty lines with their line ends.
    std::size_t end = 0;
    for (int i = 0; i < 30; ++i)
        end = text.find("\r\n", end) + 2;
    Store(text.substr(0, end));

    TKestrova& window = CreateWindow();
    EXPECT_TRUE(Dialogs.Boxes.empty());
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.TBFunctions->Visible()) << "line 30 was there";
    EXPECT_TRUE(window.TBSystem->Visible());
    EXPECT_TRUE(window.TBOPtions->Visible());
    // An empty line reads as off here, although a window that starts without a file has loop on.
    // The rule is that missing lines count as empty, not as defaults.
    EXPECT_FALSE(window.LoopOn);
    EXPECT_FALSE(window.LoopN->isChecked());
    EXPECT_FALSE(window.ShuffleOn);
    EXPECT_TRUE(window.FilterOn);
    EXPECT_FALSE(window.WinRoller->Roller());
    EXPECT_FALSE(window.WindowsColors);
    EXPECT_EQ(window.PlayListDir, "");
    EXPECT_EQ(window.dirtree1->Directory(), "?") << "the tree keeps its folder (none)";
    EXPECT_EQ(window.TrackBar->height(), 24);
    EXPECT_EQ(window.FileList->Items()->Count(), 1) << "the default playlist is loaded";
}

// The first show lays the window out and would fit the bar to its width. The stored size must win
// over that, and only a later resize may fit the bar again.
TEST_F(SettingsFileTest, TheTrackBarKeepsItsStoredSizeThroughTheFirstShow) {
    const struct {
        const char* name;
        int height;   // line 26
        bool visible; // line 27
    } cases[] = {{"shown", 24, true}, {"started in the tray", 22, false}, {"height 0", 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSettingsValues values;
        values.Left = 20, values.Top = 30, values.Width = 430, values.Height = 400;
        values.PanelHeight = 100;
        values.Options = {TDockPlace::dTop1, 217, 0};
        values.System = {TDockPlace::dRight, 0, 0};
        values.Functions = {TDockPlace::dTop1, 0, 0};
        values.TrackBar = {TDockPlace::dBottom, 0, 0};
        values.TrackBarWidth = 200;
        values.TrackBarHeight = c.height;
        values.FormVisible = c.visible;
        Store(SettingsFileText(values));
        // Set in every case, because only with a tray does the hidden one really start hidden.
        Tray = true;
        TKestrova& window = CreateWindow();
        // The click brings the window up for the first time, so this case too goes through a first
        // show, only later than the others.
        if (!c.visible)
            Q_EMIT window.TrayIcon->OnClick();
        ASSERT_TRUE(window.isVisible());
        // Lets the layout of the first show happen, as it is the step that could overwrite the
        // stored size.
        QCoreApplication::processEvents();
        EXPECT_EQ(window.TrackBar->width(), 200) << "line 25 outlives the first show";
        if (c.height > 0)
            EXPECT_EQ(window.TrackBar->height(), c.height);
        else
            EXPECT_GE(window.TrackBar->height(), window.TrackBar->minimumSizeHint().height())
                << "a bar that can be seen";
        EXPECT_GT(window.TrackBar->height(), 0);
        window.resize(480, 400);
        // The bar fills the width up to a right margin as wide as the label's distance from the
        // left edge.
        EXPECT_EQ(window.TrackBar->width(), 480 - window.TrackBar->x() - window.LCDLabel1->x())
            << "a resize fits it to the window again";
    }
}

// Takes the height of a window that read no file and follows it through one save and one start, so
// that the height does not creep from run to run.
TEST_F(SettingsFileTest, TheDefaultTrackBarHeightIsKeptAsItIs) {
    TKestrova& first = CreateWindow();
    const int height = first.TrackBar->height();
    ASSERT_TRUE(Exit());
    EXPECT_EQ(StoredLine(26), std::to_string(height));
    EXPECT_EQ(CreateWindow().TrackBar->height(), height);
}

TEST_F(SettingsFileTest, ABadNumberOnLineFourteenStopsThereWithWhatCameBeforeApplied) {
    for (const bool tray : {true, false}) {
        SCOPED_TRACE(tray);
        // The boxes are counted in each pass, so those of the pass before must go.
        Dialogs.Boxes.clear();
        TSettingsValues values;
        values.DefaultPlayList = MakePlaylist(Disk.Path("list.mpl"));
        values.Width = 430, values.Height = 400;
        values.PanelVisible = false;
        values.Options.Dock = TDockPlace::dBottom;
        values.Loop = false;
        values.FilterOn = false;
        std::string text = SettingsFileText(values);
        const std::size_t at = text.find("\r\ndBottom\r\n") + 11;
        text.replace(at, text.find("\r\n", at) - at, "12a");
        Store(text);

        Tray = tray;
        TKestrova& window = CreateWindow();
        ASSERT_EQ(Dialogs.Boxes.size(), 1u);
        EXPECT_EQ(Dialogs.Boxes[0].Text, "'12a' is not a valid integer value.");
        EXPECT_EQ(Dialogs.Boxes[0].Caption, "Kestrova");
        EXPECT_EQ(Dialogs.Boxes[0].Icon, TMsgIcon::Stop);
        EXPECT_EQ(window.TBOPtions->DockedTo(), window.Dock974) << "docked as line 13 says";
        EXPECT_TRUE(window.Panel1->isHidden()) << "line 10 came before";
        EXPECT_EQ(window.size(), QSize(430, 400));
        EXPECT_TRUE(window.LoopOn) << "nothing after line 14 is applied";
        EXPECT_TRUE(window.FilterOn);
        EXPECT_EQ(window.FileList->Items()->Count(), 0) << "no default playlist";
        // A window that stopped halfway through its settings must still be reachable, either
        // through the tray or by being shown.
        EXPECT_EQ(window.isVisible(), !tray) << "shown only where no tray could bring it back";
    }
}

TEST_F(SettingsFileTest, AnotherFirstLineIsAFirstStartWithoutTheDefaultPlaylist) {
    const std::string list = MakePlaylist(ConfigPath() + "/default.mpl");
    TSettingsValues values;
    // These three values would each leave a trace if the body were read: a loaded entry, loop off
    // and a hidden window.
    values.DefaultPlayList = list;
    values.Loop = false;
    values.FormVisible = false;
    // Everything behind the first line's text, its line end included, so that each pass can put
    // another first line before an otherwise good file.
    const std::string body = SettingsFileText(values).substr(std::string(SettingsHeader).size());
    // Another release, an empty line and the right text with one space too many: the first line
    // has to match exactly.
    for (const std::string& header : {std::string("Kestrova v1.1 Release 1.1.1.0 ConfigFile"),
                                      std::string(""), std::string(SettingsHeader) + " "}) {
        SCOPED_TRACE(header);
        Store(header + body);
        // With a tray a stored FormHidden would be obeyed, so a visible window shows that the line
        // was not read.
        Tray = true;
        TKestrova& window = CreateWindow();
        EXPECT_TRUE(window.isVisible());
        const QRect screen = window.screen()->availableGeometry();
        // Halving the width and the screen rounds, so the middle may be off by a pixel or two.
        EXPECT_NEAR(window.x() + window.width() / 2, screen.center().x(), 2);
        EXPECT_TRUE(window.LoopOn);
        EXPECT_EQ(window.FileList->Items()->Count(), 0);
        EXPECT_TRUE(Dialogs.Boxes.empty());
    }
}

TEST_F(SettingsFileTest, DockNamesOutsideTheTableOrRefusedByTheToolbarLeaveItWhereItIs) {
    TSettingsValues values;
    values.Width = 430, values.Height = 400;
    values.Options = {TDockPlace::dTop1, 217, 0};
    values.System = {TDockPlace::dRight, 0, 0};
    values.TrackBar = {TDockPlace::dLeft, 0, 0}; // the progress bar refuses the sides
    std::string text = SettingsFileText(values);
    // Skips the line end and overwrites the six letters of "dRight". The file still has all its
    // lines, with one name that the table does not know.
    text.replace(text.find("\r\ndRight\r\n") + 2, 6, "dMiddle");
    Store(text);
    TKestrova& window = CreateWindow();
    EXPECT_TRUE(Dialogs.Boxes.empty());
    // The right dock is where this toolbar stands in a new window, and the progress bar below
    // likewise stays at the bottom. Neither line stops the reading or brings up a box.
    EXPECT_EQ(window.TBSystem->DockedTo(), window.Dock975);
    EXPECT_EQ(window.TBTrackBar->DockedTo(), window.Dock974);
}

// A close that cannot save asks first and stays open on No, so the user can clear the obstacle and
// close again with all changes still there.
TEST_F(SettingsFileTest, ASaveIntoAFolderThatCannotBeWrittenKeepsTheWindowAndLosesNothing) {
    const struct {
        const char* name;
        std::function<void()> block;
        std::function<void()> unblock;
        bool filterWritten;
        // With the whole folder blocked the session fails as well, which makes two boxes. With
        // only the settings file blocked the session and the filter are written, and the close's
        // question is the only one.
        std::size_t boxes; // the session's own box comes before the close's
    } cases[] = {
        {"the config folder is a file", [this] { ReplaceFile(ConfigPath(), "in the way"); },
         [this] { ::unlink(ConfigPath().c_str()); }, false, 2},
        {"the settings file is a folder",
         [this] { QDir().mkpath(QString::fromStdString(ConfigFile(SettingsFileName))); },
         [this] { QDir().rmdir(QString::fromStdString(ConfigFile(SettingsFileName))); }, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The path may be a folder or a plain file, depending on how the last case ended, so both
        // ways of removing it are tried.
        QDir(QString::fromStdString(ConfigPath())).removeRecursively();
        ::unlink(ConfigPath().c_str());
        Dialogs.Boxes.clear();
        TKestrova& window = CreateWindow();
        window.Loop1->trigger();
        window.resize(470, 390);
        // Blocked only once the window is up, so that its start is an ordinary one and just the
        // save fails.
        c.block();
        EXPECT_FALSE(Exit());
        ASSERT_EQ(Dialogs.Boxes.size(), c.boxes);
        EXPECT_EQ(Dialogs.Boxes.back().Icon, TMsgIcon::Stop);
        EXPECT_EQ(Dialogs.Boxes.back().Buttons, TMsgButtons::YesNoDefaultNo);
        EXPECT_TRUE(window.isVisible()) << "the window stays open on the default, No";
        EXPECT_NE(window.FilterList, nullptr) << "and keeps its filter list";
        EXPECT_EQ(FileExists(ConfigFile(FilterFileName)), c.filterWritten)
            << "the filter is written first";
        // In the first case this leaves no folder at all, so the second close must create it
        // before it can write.
        c.unblock();
        EXPECT_TRUE(Exit());
        EXPECT_EQ(StoredLine(33), "NoLoop");
        EXPECT_EQ(StoredLine(8), "470");
    }
}

TEST_F(SettingsFileTest, APathTheFileCannotHoldIsLeftOutAndNamed) {
    TKestrova& window = CreateWindow();
    // A carriage return inside the path would end its line early and push what follows out of
    // place, and the values are found by their line.
    window.PlayListDir = "/lists/a\rb";
    window.Loop1->trigger();
    ASSERT_TRUE(Exit());
    EXPECT_EQ(StoredLine(39), "");
    EXPECT_EQ(StoredLine(40), "DefaultColors") << "the lines after it stay in place";
    EXPECT_EQ(StoredLine(33), "NoLoop");
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    // The box shows the visible sign for a carriage return in place of the character, so the user
    // can see which part of the name is to blame.
    EXPECT_TRUE(Dialogs.Boxes[0].Text.contains(QStringLiteral("/lists/a\u240Db")))
        << Dialogs.Boxes[0].Text.toStdString();
}
