// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/fs/ConfigFolder.h"
#include "core/rules/FileTypeFilter.h"
#include "core/rules/FilterLeftOut.h"
#include "core/rules/SequencingRules.h"
#include "platform/app/TDialogs.h"
#include "platform/desktop/DesktopAbilities.h"

#include <QMainWindow>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QSlider;
class QSplitter;
class QTimer;
class TAboutBox;
class TAMAdvLed;
class TFileView;
class TFileList;
class Tdirtree;
struct TFindData;
class TShellInfo;
class TDialogs;
class TDock97;
class TFileTypeBox;
class TImage;
class TLCDLabel;
class TPicturePanel;
class TListItem;
class TMediaPlayer;
class MediaDevice;
class TToolbar97;
class TTrackBar;
class TToolbarButton97;
class TTrayIcon;
class TDesktopPresence;
class TWinRoller;
class TLongWork;
struct TSettingsValues;
class TPanelHeightKeeper;
class TVideoWindow;
class TGaplessHint;
class TFilterNote;
class TListeningOptions;
class TNowPlayingMark;
class TOpenCoalescer;
class TOwnSettings;
class TSessionKeeper;
class TAddDialogs;
class TFirstRunNotes;
class TFollowPlaying;
class TPlayKeys;
class TPreferences;
class TRowMenu;
class TShuffleHistory;
class TStopAfterEntry;
class TJumpToFile;
class TPlaylistUndo;
class TUndoActions;
class TPlaylistTags;
class TTagSearchText;
class TTimeDisplay;

inline constexpr const char* SettingsFileName = "/Kesto.ini";

// What the main window is given by the program entry instead of reaching for globals.
struct TKestrovaServices {
    TConfigFolder ConfigFolder;
    TDialogs* Dialogs;
    // The device MediaPlayer1 plays through; it outlives the window.
    MediaDevice* Media;
    // What the desktop lets the window do: the tray, placing windows, staying on top.
    TDesktopAbilities Desktop = TDesktopAbilities::OfPlatform();
    // Files named on the command line of this start: they take the place of the default
    // playlist, which is then neither loaded nor started.
    bool FilesGiven = false;
    // The extensions of the types the installed media framework can play, for the filter's
    // dialog; unset, the dialog cannot offer them.
    std::function<std::vector<std::string>()> PlayableExtensions = {};
    // Where the session and the run marker are kept (the state folder); the config folder when
    // not given. A start moves them here from the config folder, where earlier releases kept them.
    std::optional<TConfigFolder> StateFolder = std::nullopt;
    // Where the tag cache lives; empty, tags are read anew at every start.
    std::string TagCacheFile = {};
};

// The main window. It owns every component and all run-time state of a run; each command of the
// program is one of its handlers. Its members are defined in the folder of their concern.
class TKestrova : public QMainWindow {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Kestrova v1.1");
    static inline const QString WelcomeTip = QStringLiteral("Welcome to Kestrova v1.1");
    static constexpr int OwnColor = 14134890; // 0xD7AE6A: blue in the high byte

    // Builds the form and runs FormCreate; an error in FormCreate is reported and the rest of
    // it skipped, as with any handler.
    explicit TKestrova(TKestrovaServices services);
    ~TKestrova() override;

    // State fields.
    bool ShuffleOn = false;
    bool PreviewOn = false;
    bool LoopOn = false;
    int PreviewTicks = 0;
    std::string DefaultPlayList;
    std::string PlayListFile;
    std::string PlayListDir;
    TListItem* DragItem = nullptr;
    bool ShowRemaining = false;
    std::string NowPlaying;
    int CurrentIndex = 0;
    // The file-type filter that the playlist, the browser's pane and the filter dialog share;
    // FilterList and FilterOn are its list and its switch under the window's own names.
    TFileTypeFilter FileTypeFilter;
    std::unique_ptr<std::vector<std::string>>& FilterList = FileTypeFilter.List;
    bool& FilterOn = FileTypeFilter.On;
    bool WindowsColors = false;

    // Components, by their form names.
    QMenu* TrayPopUp = nullptr;
    QMenu* PopupMenu1 = nullptr;
    TTrayIcon* TrayIcon = nullptr;
    TWinRoller* WinRoller = nullptr;
    QTimer* Timer = nullptr;
    TMediaPlayer* MediaPlayer1 = nullptr;

    QFrame* Panel1 = nullptr;
    QSplitter* Splitter1 = nullptr;
    QSplitter* Splitter2 = nullptr;
    Tdirtree* dirtree1 = nullptr;
    TPicturePanel* Panel2 = nullptr;
    TImage* Image2 = nullptr;
    TFileList* ExpList = nullptr;

    TDock97* Dock971 = nullptr;
    TDock97* Dock973 = nullptr;
    TDock97* Dock975 = nullptr;
    TDock97* Dock974 = nullptr;
    TToolbar97* TBFunctions = nullptr;
    TToolbar97* TBOPtions = nullptr;
    TToolbar97* TBSystem = nullptr;
    TToolbar97* TBTrackBar = nullptr;
    TToolbarButton97* Play = nullptr;
    TToolbarButton97* Pause = nullptr;
    TToolbarButton97* PrevS = nullptr;
    TToolbarButton97* NextS = nullptr;
    TToolbarButton97* MoveFwd = nullptr;
    TToolbarButton97* MoveBack = nullptr;
    TToolbarButton97* TBDelete = nullptr;
    TToolbarButton97* Clear = nullptr;
    TToolbarButton97* Load = nullptr;
    TToolbarButton97* Save = nullptr;
    TToolbarButton97* ToolbarButton975 = nullptr;

    TFileView* FileList = nullptr;

    TPicturePanel* Panel3 = nullptr;
    TImage* Image1 = nullptr;
    TToolbarButton97* Shuffle = nullptr;
    TToolbarButton97* TBLoop = nullptr;
    TToolbarButton97* TBPlayMode = nullptr;
    TAMAdvLed* LedS = nullptr;
    TAMAdvLed* AMAdvLed1 = nullptr;
    TAMAdvLed* LedL = nullptr;
    TAMAdvLed* AMAdvLed2 = nullptr;
    TAMAdvLed* LedP = nullptr;
    TAMAdvLed* AMAdvLed3 = nullptr;
    QLineEdit* PMLen = nullptr;
    QLabel* SecLabel = nullptr;
    TToolbarButton97* ToolbarButton972 = nullptr;

    TLCDLabel* LCDLabel1 = nullptr;
    TTrackBar* TrackBar = nullptr;

    // Main menu "PlayList".
    QAction* Open1 = nullptr;
    QAction* Save1 = nullptr;
    QAction* FileTypes1 = nullptr;
    QAction* ResetKestrova1 = nullptr;
    QAction* Exit2 = nullptr;
    // Main menu "Edit"; Edit1 stands for the whole menu.
    QAction* Edit1 = nullptr;
    QAction* DeleteSelected1 = nullptr;
    QAction* ClearPlayList1 = nullptr;
    QAction* MoveBack1 = nullptr;
    QAction* MoveFwd1 = nullptr;
    QAction* RenameFileinPlayList1 = nullptr;
    // Main menu "Sequence".
    QAction* Play2 = nullptr;
    QAction* Pause2 = nullptr;
    QAction* NextSong1 = nullptr;
    QAction* PrevSong1 = nullptr;
    QAction* Shuffle2 = nullptr;
    QAction* Loop1 = nullptr;
    QAction* Preview1 = nullptr;
    // Main menu "Toolbar".
    QAction* FunctionsToolbar1 = nullptr;
    QAction* LoadSaveToolbar1 = nullptr;
    QAction* OptionsToolbar1 = nullptr;
    // Tray menu.
    QAction* FIleTypeFilter1 = nullptr;
    QAction* LoadPlayList1 = nullptr;
    QAction* SavePlayList1 = nullptr;
    QAction* LoopN = nullptr;
    QAction* Shuffle1 = nullptr;
    QAction* PreviewN = nullptr;
    QAction* Play1 = nullptr;
    QAction* Pause1 = nullptr;
    QAction* Next = nullptr;
    QAction* Skip = nullptr;
    QAction* AlwaysOnTop1 = nullptr;
    QAction* Exit1 = nullptr;

    // Start-up and shutdown.
    void FormCreate();
    void FormClose();
    void Exit1Click();
    void Exit2Click();
    void TBExitClick();

    // Playing an entry.
    void OpenAndPlay();
    void PlayFile();
    void PlayClick();
    void PauseClick();
    void Play1Click();
    void Pause1Click();
    void Play2Click();
    void Pause2Click();
    void FileListClick();
    void FileListDblClick();
    void MediaPlayer1Notify();

    // Sequencing: next, previous and the modes.
    void NextSClick();
    void PrevSClick();
    void NextSong1Click();
    void NextClick();
    void PrevSong1Click();
    void SkipClick();
    void ShuffleClick();
    void Shuffle1Click();
    void Shuffle2Click();
    void TBLoopClick();
    void LoopNClick();
    void Loop1Click();
    void TBPlayModeClick();
    void PreviewNClick();
    void Preview1Click();
    void LedSLedStateChanged();
    void LedLLedStateChanged();
    void LedPLedStateChanged();
    void PMLenChange();
    void PMLenClick();

    // The progress display; TimerTimer without a sender refreshes it even while nothing plays.
    void TimerTimer(QObject* sender);
    void TrackBarChange();
    void LCDLabel1Click();

    // Files and folders dropped on the playlist from a file manager.
    void FileListFileDrop(const std::vector<std::string>& files, int x, int y);
    // Files, folders and playlist files another program hands over (the command line, a later
    // start, the desktop's Open and OpenUri): playlist files load as Load PlayList loads them,
    // files and folders are added, and the first entry added plays. Unlike a drop, what plays
    // goes on until there is something new to play; what the filter left out is named.
    void OpenGivenFiles(const std::vector<std::string>& paths);

    // Editing the playlist in place.
    void TBDeleteClick();
    void DeleteSelected1Click();
    void ClearClick();
    void ClearPlayList1Click();
    void MoveFwdClick();
    void MoveFwd1Click();
    void MoveBackClick();
    void MoveBack1Click();
    void RenameFileinPlayList1Click();
    void FileListMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                           const QPoint& at);
    void FileListMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                           const QPoint& at);
    void FileListMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint& at);

    // The enablement rule: the playlist's commands are usable exactly while it has entries.
    void FileListChange();

    // Playlist files.
    TFileDialog OpenDialog{tr("Open PlayList"),
                           QStringLiteral("mpl"),
                           QStringLiteral("*.mpl"),
                           QStringLiteral("*.mpl;;All playlists (*.mpl *.m3u *.m3u8 *.pls *.xspf);;"
                                          "M3U (*.m3u);;M3U8 (*.m3u8);;PLS (*.pls);;XSPF (*.xspf)"),
                           {},
                           {}};
    TFileDialog SaveDialog{tr("Save PlayList"),
                           QStringLiteral("mpl"),
                           QStringLiteral("*.mpl"),
                           QStringLiteral("*.mpl;;M3U (*.m3u);;M3U8 (*.m3u8);;PLS (*.pls);;"
                                          "XSPF (*.xspf)"),
                           {},
                           {}};
    void LoadPlayList();
    // Replaces the playlist with the file's entries and starts it.
    void LoadIt(const std::string& path);
    void SavePlayList();
    void ToolbarButton972Click();
    void Open1Click();
    void LoadClick();
    void Save1Click();
    void SaveClick();
    void LoadPlayList1Click();
    void SavePlayList1Click();

    // Settings (read once at start, written at every exit).
    void LoadConfig();
    void SaveConfig();
    // The settings file's dock names for the window's docks: "dNone" for none (floating).
    std::string DockName(const TDock97* dock) const;
    // The dock a name stands for: nullptr (floating) for "dNone", nothing outside the table.
    std::optional<TDock97*> DockByName(const std::string& name) const;
    // The state the settings file is written from, as the window holds it now.
    TSettingsValues StoredSettings() const;
    // The default playlist's stand-in: the config folder + "/default.mpl".
    std::string DefaultPlayListStandIn() const;
    // The browser panel's height, also while it is hidden (when its splitter squeezes it).
    int BrowserPanelHeight() const;
    void SetBrowserPanelHeight(int height);
    TPanelHeightKeeper* PanelHeightKeeper = nullptr;

    // The file-type filter.
    void LoadFilter();
    void SaveFilter();
    // Whether a file may enter the playlist under the current filter.
    bool Accepts(const std::string& path) const;
    void FileTypes1Click();
    void FIleTypeFilter1Click();
    void ResetKestrova1Click();
    // True once a reset has asked the program to end; nothing may be written after it.
    bool Resetting = false;
    // True once a close has saved everything; a later close has nothing left to do.
    bool Closed = false;
    // Set when the system asks the program to end (a termination signal): the close then saves
    // once, shows nothing, and ends whatever came of the save.
    bool EndingBySignal = false;

    // The dialogs created once at start, after the window (step 3 of the start-up).
    void CreateDialogs();
    TFileTypeBox* FileTypeBox = nullptr;
    TAboutBox* AboutBox = nullptr;
    // Main menu "About".
    QAction* Help1 = nullptr;
    void Help1Click();

    // Window options.
    void Show1Click();
    void TrayIconClick();
    void TrayIconDblClick();
    void TrayIconRightClick();
    void AlwaysOnTop1Click();
    void FunctionsToolbar1Click();
    void LoadSaveToolbar1Click();
    void OptionsToolbar1Click();
    void FormResize();

    // View and layout options: the View button's drop-down PopupMenu1 and the main menu's
    // "View" (Options1) hold the same items; each main-menu handler calls its twin in PopupMenu1.
    QMenu* Options1 = nullptr;
    QAction* ExplorerToggle1 = nullptr;
    QAction* FolderToggle1 = nullptr;
    QAction* ToggleColorScheme2 = nullptr;
    QAction* Sort1 = nullptr;
    QAction* List = nullptr;
    QAction* Detailed1 = nullptr;
    QAction* ImageBut = nullptr;
    QAction* ToggleHotTrack = nullptr;
    QAction* ExplorerToggle2 = nullptr;
    QAction* FolderTog = nullptr;
    QAction* ToggleColorScheme1 = nullptr;
    QAction* ToggleSorting1 = nullptr;
    QAction* List1 = nullptr;
    QAction* Detailed2 = nullptr;
    QAction* ImageBut2 = nullptr;
    QAction* HotTrack1 = nullptr;
    // Shows or hides the browser panel with its splitter bar.
    void ExplorerToggle1Click();
    void ExplorerToggle2Click();
    // Compact mode: hides the browser panel and the three button toolbars, or shows all four
    // again once all four are hidden, through their own toggles.
    void FolderToggle1Click();
    void FolderTogClick();
    // Switches between the program's own colours and the desktop's button colour.
    void ToggleColorScheme();
    void ToggleColorScheme1Click();
    void ToggleColorScheme2Click();
    // Caption order on or off; off keeps the present order.
    void Sort1Click();
    void ToggleSorting1Click();
    void ListClick();
    void List1Click();
    void Detailed1Click();
    void Detailed2Click();
    // Text on the eleven text buttons on (48 x 36) or off (27 x 24, glyph only).
    void ImageButClick();
    void ImageBut2Click();
    void ToggleHotTrackClick();
    void HotTrack1Click();
    // The browser: the folder tree, the file pane, the strip of buttons between them, and the
    // ways files go from there into the playlist.
    TToolbarButton97* CDUp = nullptr;
    TToolbarButton97* AddFiles = nullptr;
    TToolbarButton97* ToolbarButton973 = nullptr;
    TToolbarButton97* ToolbarButton971 = nullptr;
    void dirtree1Change();
    void dirtree1Click();
    void ExpListClick();
    void ExpListDblClick();
    void ExpListEndDrag(QObject* target, int x, int y);
    void ExpListFileAdd(TFileList* sender, TListItem* item, const std::string& path,
                        const TFindData& findData);
    void CDUpClick();
    void AddFilesClick();
    void ToolbarButton973Click();
    void ToolbarButton971Click();
    // The adds of the strip's buttons, for files and folders chosen elsewhere too: paths, as
    // next gives them until it gives nothing, join the playlist and the first one starts; a
    // folder joins with its subfolders, and stops what played.
    void AddAndStart(const std::function<std::optional<std::string>()>& next);
    void AddFolderTree(const std::string& folder);
    // The playlist takes whatever is dragged onto it; the drag's source completes it.
    void FileListDragOver(QObject* source, int x, int y, bool& accept);
    void FileListDragDrop(QObject* source, int x, int y);
    // The session kept for the next start (src/features/SessionKeeper.h), made and wired by
    // ConnectSession, and the program's own settings (src/storage/PlayListFile.cpp).
    std::unique_ptr<TSessionKeeper> SessionKeeper;
    // The program's own settings, read on first use.
    TOwnSettings& OwnSettings();

    // Jump to File (Ctrl+J, src/features/JumpToFile.h) and the playlist's Undo and Redo
    // (src/core/rows/PlaylistUndo.h, src/features/UndoActions.h), made and wired by
    // ConnectEditing. Every recorded edit of the playlist goes through Undo().
    TJumpToFile& JumpToFile() const { return *FJumpToFile; }
    TPlaylistUndo& Undo() const { return *FUndo; }

    const TKestrovaServices& Services() const { return FServices; }
    TShellInfo& ShellInfo() const { return *FShellInfo; }

    // Long work on the playlist (a big load or folder add, src/features/LongWork.h): once it runs
    // for half a second it shows its progress and can be stopped with Escape, keeping what was
    // done; the adds made in it are given its stop request. LongWorkClock stands in for the
    // system's monotonic clock (milliseconds) where a test sets it.
    // startOnEnd is what an entry that ends during the work starts in place of Next (a load or
    // drop gives the start it makes when done; unset: Next on the rows as they stand).
    std::unique_ptr<TLongWork> StartLongWork(const QString& what,
                                             std::function<void()> startOnEnd = {});
    std::function<std::int64_t()> LongWorkClock;
    // After an add: files its folder walks could not reach are named by their count in a note
    // over the playlist and in the tray's tooltip, so none is lost without a word.
    void ReportSkipped();
    // After an add: the files the file-type filter left out of it (those the playlist counted,
    // and extra) are named in the filter's note, with a button that offers their types to the
    // filter's dialog. The playlist's count starts again.
    void ReportFilterLeftOut(const TFilterLeftOut& extra = {});
    // The note that names them; null before CreateDialogs.
    TFilterNote* FilterNote() const { return FFilterNote.get(); }
    // Volume, mute and ReplayGain, made with the form.
    TListeningOptions& ListeningOptions() const { return *FListeningOptions; }

    // Centres the window on its screen; used where the program has no stored place for it.
    // Does nothing where the desktop places windows itself.
    void CentreOnScreen();

    // Window presence on the desktop: whether the program has hidden the window, keeping it
    // reachable without a tray, and what the desktop lets it do with windows.
    TDesktopPresence& Presence() const { return *FPresence; }

private:
    std::unique_ptr<TDesktopPresence> FPresence;

public:
    // Listening beyond the playlist: the window of the entry's picture, and the Sequence menu,
    // whose end holds the items of the listening options (gapless, volume, mute, ReplayGain).
    QMenu* Sequence1 = nullptr;
    TVideoWindow* VideoWindow = nullptr;
    // The playlist's tags and the status panel's time display (src/features/PlaylistTags.h,
    // TimeDisplay.h).
    TPlaylistTags& Tags() const { return *FTags; }
    TTimeDisplay& TimeDisplay() const { return *FTimeDisplay; }

    // The habits of other players, each a choice kept in the own settings, and the one dialog
    // that shows every choice the menus do not (src/app/MPlayHabits.cpp).
    std::unique_ptr<TPreferences> Preferences;
    std::unique_ptr<TFollowPlaying> FollowPlaying;
    std::unique_ptr<TPlayKeys> PlayKeys;
    std::unique_ptr<TRowMenu> RowMenu;
    std::unique_ptr<TAddDialogs> AddDialogs;
    std::unique_ptr<TStopAfterEntry> StopAfterEntry;
    std::unique_ptr<TShuffleHistory> ShuffleHistory;
    std::unique_ptr<TFirstRunNotes> FirstRunNotes;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildForm();
    // Gives every control a name of its own for assistive technology, one that stays whatever
    // the buttons show (src/app/ControlNames.cpp).
    void NameControls();
    void BuildMenus();
    void BuildBrowserPanel(QWidget* host);
    void BuildToolbars();
    void BuildStatusPanel();
    void BuildProgressToolbar();
    // Each concern wires its own controls, in the file that holds its handlers.
    void ConnectHandlers();
    void ConnectShutdown();
    void ConnectPlayback();
    void ConnectSequencing();
    void ConnectProgress();
    void ConnectEditing();
    void ConnectDrops();
    void ConnectPlaylistFiles();
    void ConnectFilter();
    void ConnectWindowOptions();
    void BuildViewMenus();
    void ConnectViewOptions();
    // The browser's controls, made in the places the panel leaves for them, and their wiring.
    void BuildBrowser(QWidget* treeHost, QWidget* filesHost);
    void ConnectBrowser();
    // Makes the habits and the Preferences dialog and wires them.
    void BuildHabits();
    // Makes row the current file and starts it.
    void PlayRow(const TListItem& row);
    TSequenceModes Modes() const;
    // Carries out a choice of the sequencing rules on the playlist and starts its row.
    void ApplyStep(const TSequenceStep& step);
    // The second half of each tick: ends the entry once its preview time is up.
    void PreviewClock();
    void ColourPMLen(bool active);

    // Listening beyond the playlist (see its public block).
    void BuildVideoWindow();
    void ConnectVideoWindow();
    // What follows a successful open: the picture's window, the mark and the next hint.
    void EntryOpened();
    void ShowVideoWindow();
    // NextStep on the playlist as it is, shuffle's draw made now.
    TSequenceStep DrawNextStep();
    // Gapless changes, volume, mute and ReplayGain, and the mark on the playing row.
    std::unique_ptr<TGaplessHint> FGaplessHint;
    std::unique_ptr<TListeningOptions> FListeningOptions;
    std::unique_ptr<TNowPlayingMark> FNowPlayingMark;
    // The opens of Next, Previous and Play of another entry, put off while commands queue up.
    std::unique_ptr<TOpenCoalescer> FOpens;
    std::unique_ptr<TFilterNote> FFilterNote;
    std::unique_ptr<TPlaylistTags> FTags;
    std::unique_ptr<TTimeDisplay> FTimeDisplay;
    std::unique_ptr<TTagSearchText> FTagSearch;

    TShuffleDraw FShuffleDraw;

    // Makes SessionKeeper over the playlist and the player, and gives it the window's operations
    // (src/storage/PlayListFile.cpp).
    void ConnectSession();
    std::unique_ptr<TOwnSettings> FOwnSettings;
    // Declared in this order so that the history, which keeps rows, goes last of the three.
    std::unique_ptr<TPlaylistUndo> FUndo;
    std::unique_ptr<TUndoActions> FUndoActions;
    std::unique_ptr<TJumpToFile> FJumpToFile;

    TKestrovaServices FServices;
    // Names, types and the icon registry every file view shares, with the root's record.
    std::unique_ptr<TShellInfo> FShellInfo;
};
