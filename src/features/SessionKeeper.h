// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/fs/ConfigFolder.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

class QTimer;
class QWidget;
class TDialogs;
class TFileView;
class TListItem;
class TMediaPlayer;
class TOwnSettings;
class TSaveSchedule;

// The last run's playlist, kept for the next start, and the marker of a run under way.
inline constexpr const char* SessionFileName = "/session.mpl";
inline constexpr const char* RunMarkerFileName = "/Kestrova.running";
// A session file that could not be read whole, kept as it was found when the start that found it
// brought back what it could, so the next save does not take the rest away.
inline constexpr const char* DamagedSessionFileName = "/session.mpl.damaged";

// What the session keeper has its window do. All are called on the GUI thread, and all must be
// set.
struct TSessionHooks {
    // Whether the program has ended (closed for good, or reset): nothing is kept from then on.
    std::function<bool()> Ended;
    // Replaces the playlist with a playlist file's entries and starts it, as loading one does.
    std::function<void(const std::string& path)> LoadPlayList;
    // Takes row, brought back focused and selected and with its file in the player, as the
    // window's current entry; starts nothing.
    std::function<void(const TListItem& row)> MakeCurrent;
    // Makes row the current entry and starts it, as the window plays any row.
    std::function<void(const TListItem& row)> PlayRow;
};

// Where the session's end says that it could not be kept: in a box, or on standard error when
// nobody may be there to answer one (the system is ending the program).
enum class TSessionReport { Box, StandardError };

// The session kept for the next start: the playlist, its current row, the position in it and
// whether it played, written a short while after each change (never while rows are being loaded)
// and at every clean end; the marker that tells a start whether the last run ended cleanly; and
// the start that brings the session back. It follows the rows and the player it is given; its
// files live in the folder it is given (the state folder). GUI thread only.
class TSessionKeeper : public QObject {
public:
    using TClock = std::function<std::int64_t()>;

    // Follows the changes of rows from now on. clock gives milliseconds of a monotonic clock for
    // the save schedule; dialogs, over boxOwner, says once that the session cannot be written.
    TSessionKeeper(TFileView& rows, TMediaPlayer& player, TConfigFolder folder,
                   TOwnSettings& settings, TDialogs& dialogs, QWidget* boxOwner, TClock clock,
                   TSessionHooks hooks);
    ~TSessionKeeper() override;

    // The playlist a start begins with: after a run that did not end cleanly the session comes
    // back and nothing plays; with restoring chosen in the own settings it comes back and plays
    // on if it was playing; otherwise (and when there is no session to bring back) the default
    // playlist, if one is named and no files were given to this start, is loaded and started.
    void Start(const std::string& defaultPlayList, bool filesGiven);
    // Writes the session when its schedule says so; never while rows are being loaded. The
    // keeper's own timer calls it while a save is pending. Reports a failed write once, then
    // tries again later without a word.
    void Tick();
    // Whether a change the file does not hold yet waits for the timer to write it.
    bool SavePending() const;
    // Writes the session file now; raises the writer's error.
    void Save();
    // The session's part of a close: writes it and the own settings, and when cleanEnd says the
    // rest of the close succeeded and the own settings were written, marks the run as ended
    // cleanly. The session is not what a close is for: a session that cannot be written is said
    // as report says, once until a write succeeds again (a failure the timer said counts), and
    // never raised. Own settings that cannot be written raise their error.
    void End(bool cleanEnd, TSessionReport report);
    // Throws the session and the run marker away, so the next start is a first start.
    void Forget();

private:
    void Changed();
    // Says that the session could not be written, when it is the first failure since the last
    // write that succeeded.
    void ReportUnkept(const std::exception& error, TSessionReport report);
    // Marks the run as under way, once: before the first change of the playlist and before
    // anything plays at start, so a start that does neither leaves no trace.
    void MarkRun();
    // Replaces the rows with the session file's; false when there is none to bring back. Of a
    // damaged file the entries read whole come back, a box says how many were lost, and the file
    // is kept as DamagedSessionFileName.
    bool Restore(bool resumePlaying);
    // Keeps bytes, a session file that was not whole, beside it; the text the box gives for it.
    QString KeepDamaged(const std::string& bytes);

    TFileView& FRows;
    TMediaPlayer& FPlayer;
    TConfigFolder FFolder;
    TOwnSettings& FSettings;
    TDialogs& FDialogs;
    QWidget* FBoxOwner;
    TSessionHooks FHooks;
    std::unique_ptr<TSaveSchedule> FSchedule;
    // Ticks while a save is pending.
    QTimer* FTimer;
    bool FRunMarked = false;
    // The current row's serial as last kept: which row is current is part of the session.
    std::uint64_t FRowSerial = 0;
};
