// SPDX-License-Identifier: GPL-3.0-or-later
// What the program keeps between runs. The settings are read once at start and written at every
// exit, their lines applied to the window as they are read through the same commands the menus
// run, the filter's own file along with them (FilterFile.cpp); and the reset throws all stored
// state away.
#include "app/MPlay.h"

#include "core/formats/SettingsFormat.h"
#include "core/fs/FileIo.h"
#include "core/rules/FileTypeFilter.h"
#include "core/rules/LeftOutNotice.h"
#include "features/SessionKeeper.h"
#include "fileviews/FileListView.h"
#include "platform/app/TApplication.h"
#include "platform/app/TDialogs.h"
#include "platform/desktop/FramePlacement.h"
#include "platform/widgets/TTrackBar.h"
#include "platform/widgets/TWinRoller.h"
#include "platform/widgets/Tdirtree.h"
#include "platform/widgets/Toolbar97.h"
#include "platform/widgets/ToolbarButton97.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QSplitter>

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* SettingsLeftOutText = QT_TRANSLATE_NOOP(
    "TKestrova",
    "These settings were not saved: the settings file cannot hold a carriage return or an "
    "end-of-file byte (0x1A) in a path.");

// A hand-edited file may hold any number; a window or bar is never given a size Qt refuses.
int SizeFromFile(int size) {
    return std::clamp(size, 0, QWIDGETSIZE_MAX);
}

TDock97* DockAt(const TKestrova& window, TDockPlace place) {
    switch (place) {
    case TDockPlace::dTop1:
        return window.Dock971;
    case TDockPlace::dBottom:
        return window.Dock974;
    case TDockPlace::dLeft:
        return window.Dock973;
    case TDockPlace::dRight:
        return window.Dock975;
    case TDockPlace::dNone:
        break;
    }
    return nullptr;
}

TToolbar97* ToolbarOf(const TKestrova& window, TSettingsToolbar toolbar) {
    switch (toolbar) {
    case TSettingsToolbar::Options:
        return window.TBOPtions;
    case TSettingsToolbar::System:
        return window.TBSystem;
    case TSettingsToolbar::Functions:
        return window.TBFunctions;
    case TSettingsToolbar::TrackBar:
        break;
    }
    return window.TBTrackBar;
}

TToolbarPlace PlaceOf(const TKestrova& window, const TToolbar97& toolbar) {
    const std::optional<TDockPlace> dock = DockPlaceByName(window.DockName(toolbar.DockedTo()));
    return {dock.value_or(TDockPlace::dNone), toolbar.Left(), toolbar.Top()};
}

TStoredViewStyle StoredViewStyle(TViewStyle style) {
    switch (style) {
    case TViewStyle::vsIcon:
        return TStoredViewStyle::LargeIcon;
    case TViewStyle::vsSmallIcon:
        return TStoredViewStyle::SmallIcon;
    case TViewStyle::vsReport:
        return TStoredViewStyle::Detailed;
    case TViewStyle::vsList:
        break;
    }
    return TStoredViewStyle::List;
}

// The window's side of the reader: each line acts on the window the moment it is read.
class TWindowSettings : public TSettingsReceiver {
public:
    explicit TWindowSettings(TKestrova& window) : W(window) {}

    void DefaultPlayList(std::string path) override { W.DefaultPlayList = std::move(path); }
    void ViewStyle(TStoredViewStyle style) override {
        switch (style) {
        case TStoredViewStyle::SmallIcon:
            W.FileList->SetViewStyle(TViewStyle::vsSmallIcon);
            break;
        case TStoredViewStyle::LargeIcon:
            W.FileList->SetViewStyle(TViewStyle::vsIcon);
            break;
        case TStoredViewStyle::Detailed:
            W.Detailed1Click();
            break;
        case TStoredViewStyle::List:
            W.FileList->SetViewStyle(TViewStyle::vsList);
            break;
        }
    }
    void Maximized() override { W.setWindowState(W.windowState() | Qt::WindowMaximized); }
    // The window's place is its frame's, as it is written.
    void Left(int left) override { MoveFrameTo(W, {left, FramePosition(W).y()}); }
    void Top(int top) override { MoveFrameTo(W, {FramePosition(W).x(), top}); }
    void Width(int width) override {
        W.resize(SizeFromFile(width), W.height());
        DeliverResize();
    }
    void Height(int height) override {
        W.resize(W.width(), SizeFromFile(height));
        DeliverResize();
    }
    void HideBrowserPanel() override {
        W.Panel1->hide();
        W.Splitter2->handle(1)->hide();
    }
    void BrowserPanelHeight(int height) override { W.SetBrowserPanelHeight(SizeFromFile(height)); }
    void Dock(TSettingsToolbar which, TDockPlace place) override {
        TToolbar97* toolbar = ToolbarOf(W, which);
        if (place == TDockPlace::dNone) {
            if (!toolbar->Floating())
                toolbar->Float(toolbar->mapToGlobal(QPoint(0, 0)));
            return;
        }
        TDock97* dock = DockAt(W, place);
        // A dock the toolbar refuses (the progress bar at a side) leaves it where it is.
        if (dock != toolbar->DockedTo() && toolbar->CanDockAt(dock->Position()))
            toolbar->DockTo(dock, toolbar->DockPos());
    }
    void ToolbarLeft(TSettingsToolbar which, int left) override {
        ToolbarOf(W, which)->SetLeft(left);
    }
    void ToolbarTop(TSettingsToolbar which, int top) override { ToolbarOf(W, which)->SetTop(top); }
    void TrackBarWidth(int width) override { W.TrackBar->setFixedWidth(SizeFromFile(width)); }
    // A bar 0 high could never be seen again, nor be given a height by anything but this file.
    void TrackBarHeight(int height) override {
        W.TrackBar->setFixedHeight(
            std::max(SizeFromFile(height), W.TrackBar->minimumSizeHint().height()));
    }
    void ShowForm() override { W.show(); }
    void HotTrack(bool on) override {
        W.FileList->SetHotTrack(on);
        W.ToggleHotTrack->setChecked(on);
        W.HotTrack1->setChecked(on);
    }
    void ToggleFunctionsToolbar() override { W.FunctionsToolbar1Click(); }
    void ToggleSystemToolbar() override { W.LoadSaveToolbar1Click(); }
    void ToggleOptionsToolbar() override { W.OptionsToolbar1Click(); }
    // The modes go through their toggles, so the menu marks and lamps agree with them.
    void Loop(bool on) override {
        W.LoopOn = !on;
        W.TBLoopClick();
    }
    void Shuffle(bool on) override {
        W.ShuffleOn = !on;
        W.ShuffleClick();
    }
    void ToggleTextOnButtons() override { W.ImageButClick(); }
    void FilteringOff() override { W.FilterOn = false; }
    void RollUp() override { W.WinRoller->SetRoller(true); }
    void PlayListDir(std::string folder) override { W.PlayListDir = std::move(folder); }
    void ToggleColorScheme() override { W.ToggleColorScheme(); }

private:
    // Qt keeps a hidden window's resize until the window is shown, after the lines that follow;
    // the window resizes (FormResize fits the track bar) as its size is set, so that the track
    // bar's own width, read later, is what the first show leaves.
    void DeliverResize() {
        if (!W.testAttribute(Qt::WA_PendingResizeEvent))
            return;
        W.setAttribute(Qt::WA_PendingResizeEvent, false);
        QResizeEvent event(W.size(), QSize());
        QCoreApplication::sendEvent(&W, &event);
    }

    TKestrova& W;
};

} // namespace

// A splitter squeezes a hidden pane to its minimum, so the browser panel's height is taken from
// its last resize while it was shown.
class TPanelHeightKeeper : public QObject {
public:
    TPanelHeightKeeper(QWidget* panel) : QObject(panel), Panel(panel), Height(panel->height()) {
        panel->installEventFilter(this);
    }
    QWidget* Panel;
    int Height;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == Panel && event->type() == QEvent::Resize && !Panel->isHidden())
            Height = static_cast<QResizeEvent*>(event)->size().height();
        return false;
    }
};

int TKestrova::BrowserPanelHeight() const {
    if (!Panel1->isHidden() || !PanelHeightKeeper)
        return Panel1->height();
    return PanelHeightKeeper->Height;
}

void TKestrova::SetBrowserPanelHeight(int height) {
    // The splitter keeps the size of a hidden pane too, and gives it back when the pane is shown.
    const int total = std::max(Splitter2->height(), height + 1);
    Splitter2->setSizes({height, total - height});
    Panel1->resize(Panel1->width(), height);
    if (PanelHeightKeeper)
        PanelHeightKeeper->Height = height;
}

std::string TKestrova::DockName(const TDock97* dock) const {
    for (const TDockPlace place :
         {TDockPlace::dTop1, TDockPlace::dBottom, TDockPlace::dLeft, TDockPlace::dRight})
        if (dock && DockAt(*this, place) == dock)
            return std::string(DockPlaceName(place));
    return std::string(DockPlaceName(TDockPlace::dNone));
}

std::optional<TDock97*> TKestrova::DockByName(const std::string& name) const {
    const std::optional<TDockPlace> place = DockPlaceByName(name);
    if (!place)
        return std::nullopt;
    return DockAt(*this, *place);
}

std::string TKestrova::DefaultPlayListStandIn() const {
    return FServices.ConfigFolder.WindowsDirFile("/default.mpl");
}

TSettingsValues TKestrova::StoredSettings() const {
    TSettingsValues values;
    values.DefaultPlayList = DefaultPlayList;
    values.ViewStyle = StoredViewStyle(FileList->ViewStyle());
    values.Maximized = isMaximized();
    values.Left = FramePosition(*this).x();
    values.Top = FramePosition(*this).y();
    values.Width = width();
    // Rolled up, the window is only as high as its menu bar; the height it rolls down to is
    // the one worth keeping.
    values.Height = WinRoller->NormalHeight();
    values.PanelVisible = !Panel1->isHidden();
    values.PanelHeight = BrowserPanelHeight();
    values.Options = PlaceOf(*this, *TBOPtions);
    values.System = PlaceOf(*this, *TBSystem);
    values.Functions = PlaceOf(*this, *TBFunctions);
    values.TrackBar = PlaceOf(*this, *TBTrackBar);
    values.TrackBarWidth = TrackBar->width();
    values.TrackBarHeight = TrackBar->height();
    values.FormVisible = isVisible();
    values.HotTrack = FileList->HotTrack();
    values.FunctionsVisible = TBFunctions->Visible();
    values.SystemVisible = TBSystem->Visible();
    values.OptionsVisible = TBOPtions->Visible();
    values.Loop = LoopOn;
    values.Shuffle = ShuffleOn;
    values.TextOnButtons = ImageBut->isChecked();
    // The tree's "?" for no folder is the writer's empty folder.
    if (const std::string folder = dirtree1->Directory(); folder != "?")
        values.Directory = folder;
    values.FilterOn = FilterOn;
    values.RolledUp = WinRoller->Roller();
    values.PlayListDir = PlayListDir;
    values.WindowsColors = WindowsColors;
    return values;
}

void TKestrova::LoadConfig() {
    // However the read ends (a stored hidden state, an error before line 27), the window's
    // constructor then keeps it reachable where there is no notification area.
    if (!PanelHeightKeeper)
        PanelHeightKeeper = new TPanelHeightKeeper(Panel1);
    LoadFilter();
    FileList->Items()->Clear();
    const std::string path = FServices.ConfigFolder.WindowsDirFile(SettingsFileName);
    if (!FileExists(path)) {
        CentreOnScreen();
        show();
        // No settings: no default playlist either, but a session left by a crash comes back.
        SessionKeeper->Start(DefaultPlayList, FServices.FilesGiven);
        return;
    }
    TSettingsRead read;
    {
        TLineReader reader = TLineReader::FromFile(path);
        TWindowSettings window(*this);
        read = ReadSettings(reader, window);
    }
    if (!read.Recognised) {
        CentreOnScreen();
        show();
        SessionKeeper->Start(DefaultPlayList, FServices.FilesGiven);
        return;
    }
    // "?", an empty line and a folder that does not exist leave the tree as it is.
    dirtree1->SetDirectory(read.Directory);
    // The browser lets events run while it lists the folder: a close that came meanwhile has
    // saved everything and ended the run, and nothing more may start.
    if (Closed || Resetting)
        return;
    Shuffle1->setChecked(ShuffleOn);
    Shuffle2->setChecked(ShuffleOn);
    Loop1->setChecked(LoopOn);
    LoopN->setChecked(LoopOn);
    Preview1->setChecked(PMLen->isEnabled());
    PreviewN->setChecked(PMLen->isEnabled());
    // The last step, once the settings are applied: the session or the default playlist.
    SessionKeeper->Start(DefaultPlayList, FServices.FilesGiven);
}

void TKestrova::SaveConfig() {
    SaveFilter();
    if (DefaultPlayList.empty())
        DefaultPlayList = DefaultPlayListStandIn();
    const TSettingsValues values = StoredSettings();
    std::vector<int> leftOut;
    const std::string text = SettingsFileText(values, &leftOut);
    ReplaceTextFile(FServices.ConfigFolder.FileForWriting(SettingsFileName), text);
    if (leftOut.empty())
        return;
    // The other settings are saved; the paths that were not must not vanish without a word.
    std::vector<std::string> names;
    for (const int line : leftOut)
        names.push_back(line == 3    ? values.DefaultPlayList
                        : line == 36 ? values.Directory
                                     : values.PlayListDir);
    const QString notice = LeftOutNotice(tr(SettingsLeftOutText), names);
    if (EndingBySignal) {
        std::fprintf(stderr, "%s\n", qPrintable(notice));
        return;
    }
    FServices.Dialogs->MessageBox(this, TApplication::Instance()->Title(), notice,
                                  TMsgIcon::Warning, TMsgButtons::Ok);
}

void TKestrova::ResetKestrova1Click() {
    const TMsgResult answer = FServices.Dialogs->MessageBox(
        this, tr("Confirmation"),
        tr("Do you really want to reset Kestrova?\n\nNOTE: You will have to Restart "
           "Kestrova after this operation!"),
        TMsgIcon::Question, TMsgButtons::YesNoDefaultNo);
    if (answer != TMsgResult::Yes)
        return;
    DeleteFileIfExists(FServices.ConfigFolder.WindowsDirFile(SettingsFileName));
    DeleteFileIfExists(FServices.ConfigFolder.WindowsDirFile(FilterFileName));
    SessionKeeper->Forget();
    // Ends without the close handler, so neither file is written again.
    Resetting = true;
    TApplication::Instance()->Terminate();
}
