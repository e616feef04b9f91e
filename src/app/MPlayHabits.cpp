// SPDX-License-Identifier: GPL-3.0-or-later
// The habits of other players, each a choice that starts off, and the Preferences dialog that
// shows them beside the menus' own choices: the window makes them over its rows and menus and
// gives them its commands.
#include "app/MPlay.h"

#include "core/formats/OwnSettings.h"
#include "core/media/TMediaPlayer.h"
#include "features/AddDialogs.h"
#include "features/FirstRunNotes.h"
#include "features/FollowPlaying.h"
#include "features/GaplessHint.h"
#include "features/JumpToFile.h"
#include "features/ListeningOptions.h"
#include "features/OwnSwitch.h"
#include "features/PlayKeys.h"
#include "features/PlaylistTags.h"
#include "features/Preferences.h"
#include "features/RowMenu.h"
#include "features/SequenceHabits.h"
#include "features/TimeDisplay.h"
#include "fileviews/FileListView.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTimer>
#include <QUrl>

#include <chrono>

namespace {

// Uses the steady clock, which does not jump when the system time is changed. Its starting point
// is arbitrary, so only the difference between two readings means anything. FollowPlaying is given
// this function as its clock.
std::int64_t MonotonicMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The item after item in its menu, or null when it is the last.
QAction* ItemAfter(const QMenu& menu, const QAction* item) {
    const QList<QAction*> items = menu.actions();
    const qsizetype at = items.indexOf(item);
    // An item that is not in the menu has index -1 and also yields null. In a menu of five, index
    // 4 fails the test 5 < 5, so the last item yields null. Qt's insert calls take a null position
    // as the end of the menu.
    return at >= 0 && at + 1 < items.size() ? items.at(at + 1) : nullptr;
}

} // namespace

// Needs the finished form: it takes menus, rows and features that BuildForm made, and FJumpToFile
// must be set as well. The features come first and the dialog is filled last, because its rows are
// the features' own actions.
void TKestrova::BuildHabits() {
    TOwnSettings& settings = OwnSettings();
    Preferences = std::make_unique<TPreferences>(*FServices.Dialogs, this);
    Edit1->menu()->addSeparator();
    // One action goes into both the Edit menu and the tray menu, so its text and state stay the
    // same in the two places.
    Edit1->menu()->addAction(&Preferences->Item());
    TrayPopUp->insertAction(AlwaysOnTop1, &Preferences->Item());

    // After the original items, so each of those keeps its place in the menus.
    auto* playList = qobject_cast<QMenu*>(Save1->parent());
    // The item after Reset Kestrova is the separator above Exit. A second separator goes in before
    // it, and the add commands are given the same position, so they land between the two
    // separators and Exit stays last.
    QAction* beforeExit = ItemAfter(*playList, ResetKestrova1);
    playList->insertSeparator(beforeExit);
    AddDialogs = std::make_unique<TAddDialogs>(
        *FServices.Dialogs, this, *playList, beforeExit,
        TAddCommands{[this](const std::vector<std::string>& files) {
                         // Turns the list into a source that AddAndStart pulls from one file at a
                         // time. Two files give the first, the second, then nullopt, and nullopt
                         // again on further calls because next no longer moves. The source refers
                         // to local variables, so it must not be kept after AddAndStart returns.
                         std::size_t next = 0;
                         AddAndStart([&]() -> std::optional<std::string> {
                             if (next == files.size())
                                 return std::nullopt;
                             return files[next++];
                         });
                     },
                     [this](const std::string& folder) { AddFolderTree(folder); }});

    // Preview ends the original Sequence items, so this entry goes between it and the options that
    // BuildForm appended. The gapless source made there tests StopAfterEntry for null because it
    // exists before this line runs.
    StopAfterEntry = std::make_unique<TStopAfterEntry>(*Sequence1, ItemAfter(*Sequence1, Preview1));
    // Armed, the entry plays to its end and nothing follows: no next entry is queued for it.
    connect(StopAfterEntry.get(), &TStopAfterEntry::OnArmedChange, FGaplessHint.get(),
            &TGaplessHint::ModesChanged);
    ShuffleHistory = std::make_unique<TShuffleHistory>(*FileList->Items(), settings);

    FollowPlaying = std::make_unique<TFollowPlaying>(*FileList, settings, MonotonicMilliseconds);
    PlayKeys = std::make_unique<TPlayKeys>(
        *FileList, settings,
        TPlayKeyCommands{[this] {
                             // A paused entry keeps its mark; Space resumes it wherever the
                             // focus went meanwhile.
                             if (MediaPlayer1->Mode() == mpPlaying)
                                 PauseClick();
                             else if (FileList->PlayingItem() && MediaPlayer1->Mode() != mpNotReady)
                                 PlayFile();
                             else
                                 PlayClick();
                         },
                         [this] {
                             // With no focused row there is nothing to play, and the key does
                             // nothing.
                             if (const TListItem* focused = FileList->Items()->Focused())
                                 PlayRow(*focused);
                         }});
    TRowMenuCommands rowCommands{
        Play2, RenameFileinPlayList1, DeleteSelected1, {}, [this](const std::string& folder) {
            FServices.Dialogs->OpenLink(
                QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(folder)))
                    .toString());
        }};
    RowMenu = std::make_unique<TRowMenu>(*FileList, settings, std::move(rowCommands));
    RowMenu->SetJumpToFile(&FJumpToFile->OpenItem());
    FirstRunNotes = std::make_unique<TFirstRunNotes>(*FileList, settings);
    // A zero delay runs Start on a later pass of the event loop, after the code now building the
    // window has returned. With FirstRunNotes as the context object, the call is dropped if that
    // object is destroyed first.
    QTimer::singleShot(0, FirstRunNotes.get(), [this] { FirstRunNotes->Start(); });

    TPreferences& choices = *Preferences;
    using enum TPreferenceGroup;
    choices.AddSwitch(PlaybackGroup, FGaplessHint->Item(), tr("Gapless changes between entries"));
    choices.AddChoice(PlaybackGroup, tr("ReplayGain"),
                      {&FListeningOptions->GainModeItem(TReplayGainMode::Off),
                       &FListeningOptions->GainModeItem(TReplayGainMode::Track),
                       &FListeningOptions->GainModeItem(TReplayGainMode::Album),
                       &FListeningOptions->GainModeItem(TReplayGainMode::Auto)});
    choices.AddNumber(PlaybackGroup, tr("ReplayGain pre-amp"),
                      {OwnKeys::ReplayGainPreAmpDb.Min, OwnKeys::ReplayGainPreAmpDb.Max, tr(" dB"),
                       [&settings] { return settings.Value(OwnKeys::ReplayGainPreAmpDb); },
                       [this, &settings](int db) {
                           // Stored before it is applied: ApplyReplayGain is passed no value, so
                           // the new number has to be in the settings by then.
                           settings.SetValue(OwnKeys::ReplayGainPreAmpDb, db);
                           FListeningOptions->ApplyReplayGain();
                       }});
    choices.AddNumber(PlaybackGroup, tr("Volume step"),
                      {OwnKeys::VolumeStep.Min, OwnKeys::VolumeStep.Max, QString(),
                       [&settings] { return settings.Value(OwnKeys::VolumeStep); },
                       [&settings](int step) { settings.SetValue(OwnKeys::VolumeStep, step); }});
    choices.AddSwitch(PlaybackGroup, ShuffleHistory->Item());
    // This switch belongs to none of the features above, so its action is made here from the
    // settings key and handed the preferences object.
    choices.AddSwitch(PlaylistGroup,
                      *NewOwnSwitch(settings, OwnKeys::RestoreSession,
                                    tr("Restore the last session at start"), Preferences.get()));
    choices.AddSwitch(PlaylistGroup, FollowPlaying->Item());
    choices.AddSwitch(PlaylistGroup, PlayKeys->Item());
    choices.AddSwitch(PlaylistGroup, RowMenu->Item());
    choices.AddSwitch(DisplayGroup, *HotTrack1,
                      tr("Hot tracking (a row under the resting pointer is selected and plays)"));
    // The index is cast straight to TTagField, so its values must run from 0 to TagFieldCount - 1
    // without a gap.
    for (std::size_t at = 0; at < TagFieldCount; ++at) {
        QAction& column = FTags->ColumnItem(static_cast<TTagField>(at));
        // The column's own menu text fills the caption, so an item reading "Album" is listed as
        // "Album column".
        choices.AddSwitch(DisplayGroup, column, tr("%1 column").arg(column.text()));
    }
    choices.AddSwitch(DisplayGroup, FTimeDisplay->Item());
    choices.AddSwitch(DisplayGroup, FirstRunNotes->Item());
}
