// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/remote/RemoteState.h"
#include "core/rules/FileTypeFilter.h"

#include <QMimeDatabase>

#include <fstream>
#include <set>

#include <gtest/gtest.h>

namespace {

using P = TRemoteProperty;

// An entry of 10 s playing from 2 s at clock 1000, with everything usable.
TRemoteState Playing() {
    // The changes below are worked out from these numbers: at clock 1200 an undisturbed entry is
    // expected near position 2200.
    TRemoteState state;
    state.Status = TRemoteStatus::Playing;
    state.Loop = true;
    state.CanPlay = state.CanPause = state.CanGoNext = state.CanGoPrevious = state.CanSeek = true;
    state.Serial = 7;
    state.Caption = "First Song";
    state.Path = "/music/first.wav";
    state.LengthMs = 10000;
    state.PositionMs = 2000;
    state.ClockMs = 1000;
    return state;
}

TRemoteState Empty() {
    TRemoteState state;
    // Loop is set as in Playing(), so going from one state to the other does not announce
    // LoopStatus as well.
    state.Loop = true;
    return state;
}

// The state comes in by value, so a change works on a copy and the shared base states stay as they
// are for the next case.
template <typename Change> TRemoteState With(TRemoteState state, Change change) {
    change(state);
    return state;
}

struct TDiffCase {
    const char* Name;
    TRemoteState Before;
    TRemoteState After;
    // Compared as a vector, so the order in which the properties are announced counts too, not
    // just which ones they are.
    std::vector<P> Properties;
    // Without a value no Seeked signal is expected; with one, it is the position that the signal
    // must carry.
    std::optional<std::int64_t> SeekedToMs;
};

} // namespace

TEST(RemoteState, EachChangeAnnouncesExactlyWhatMoved) {
    const TRemoteState playing = Playing();
    // Pausing 200 ms later at position 2150 instead of 2200 is a lag of 50 ms, which must not be
    // taken for a seek.
    const TRemoteState paused = With(playing, [](TRemoteState& s) {
        s.Status = TRemoteStatus::Paused;
        s.ClockMs += 200;
        s.PositionMs += 150;
    });
    const TDiffCase cases[] = {
        {"play from an empty playlist",
         Empty(),
         playing,
         {P::PlaybackStatus, P::Metadata, P::CanPlay, P::CanPause, P::CanGoNext, P::CanGoPrevious,
          P::CanSeek},
         std::nullopt},
        {"play from stopped at the start",
         With(playing,
              [](TRemoteState& s) {
                  // Only the status differs as far as a listener is told: starting from 0 and
                  // being found at 150 with the same clock is a normal start, not a jump.
                  s.Status = TRemoteStatus::Stopped;
                  s.PositionMs = 0;
              }),
         With(playing, [](TRemoteState& s) { s.PositionMs = 150; }),
         {P::PlaybackStatus},
         std::nullopt},
        {"pause", playing, paused, {P::PlaybackStatus}, std::nullopt},
        {"resume",
         paused,
         With(paused,
              [](TRemoteState& s) {
                  // The clock moves on by 200 ms while the position stays at 2150. Time spent
                  // paused must not count as playing time, or each resume would look like a seek
                  // backwards.
                  s.Status = TRemoteStatus::Playing;
                  s.ClockMs += 200;
              }),
         {P::PlaybackStatus},
         std::nullopt},
        {"playing on: the position follows the clock",
         playing,
         With(playing,
              [](TRemoteState& s) {
                  // The clock explains 2200 and the position is 2210. Such a small difference is
                  // tolerated, and the position itself is not among the announced properties, so
                  // nothing is sent.
                  s.ClockMs += 200;
                  s.PositionMs += 210;
              }),
         {},
         std::nullopt},
        {"a seek by the program sends only Seeked",
         playing,
         With(playing,
              [](TRemoteState& s) {
                  // The new position is only 100 ms from the 2200 that the clock explains. Jumps
                  // is changed with it, so that a short seek made on purpose is still announced.
                  s.ClockMs += 200;
                  s.PositionMs = 2300;
                  s.Jumps = 1;
              }),
         {},
         2300},
        {"a jump the clock does not explain sends only Seeked",
         playing,
         With(playing,
              [](TRemoteState& s) {
                  // Here Jumps stays as it was. The distance between the expected 2200 and 7000
                  // alone has to give the jump away.
                  s.ClockMs += 200;
                  s.PositionMs = 7000;
              }),
         {},
         7000},
        {"the same entry starting again sends Seeked to its start",
         With(playing, [](TRemoteState& s) { s.PositionMs = 9900; }),
         With(playing,
              [](TRemoteState& s) {
                  // The serial is still 7, so this is not a new entry and Metadata stays out.
                  // Falling from 9900 to 100 in 200 ms can then only be told as a jump.
                  s.ClockMs += 200;
                  s.PositionMs = 100;
              }),
         {},
         100},
        {"a paused entry that moved was sought",
         paused,
         With(paused, [](TRemoteState& s) { s.PositionMs = 5000; }),
         {},
         5000},
        {"the next entry sends Metadata and no jump",
         playing,
         With(playing,
              [](TRemoteState& s) {
                  // The position falls from 2000 to 0 just as in a restart, but the new serial
                  // marks another entry. A listener starts over at new metadata, so a Seeked
                  // signal would be one too many.
                  s.Serial = 8;
                  s.Caption = "Second Song";
                  s.Path = "/music/second.wav";
                  s.LengthMs = 4000;
                  s.PositionMs = 0;
                  s.ClockMs += 200;
              }),
         {P::Metadata},
         std::nullopt},
        {"the last entry's end: stopped, and Next no longer usable",
         playing,
         With(playing,
              [](TRemoteState& s) {
                  // 8000 ms after position 2000 the entry has reached its length of 10000, so the
                  // position agrees with the clock and only the status and the two abilities are
                  // announced.
                  s.Status = TRemoteStatus::Stopped;
                  s.CanGoNext = false;
                  s.CanSeek = false;
                  s.PositionMs = 10000;
                  s.ClockMs += 8000;
              }),
         {P::PlaybackStatus, P::CanGoNext, P::CanSeek},
         std::nullopt},
        {"a renamed entry sends Metadata",
         playing,
         With(playing, [](TRemoteState& s) { s.Caption = "Renamed"; }),
         {P::Metadata},
         std::nullopt},
        {"tags that arrive for the open entry send Metadata",
         playing,
         With(playing,
              [](TRemoteState& s) {
                  // The serial and the path stay the same: late tags have to be noticed by
                  // comparing the texts themselves.
                  s.Title = "A Title";
                  s.Artist = "An Artist";
              }),
         {P::Metadata},
         std::nullopt},
        {"a new album, album artist, track or tag length sends Metadata",
         With(playing, [](TRemoteState& s) { s.Album = "Old"; }),
         With(playing,
              [](TRemoteState& s) {
                  // Four fields change at once, yet Metadata is expected a single time, because it
                  // covers them all.
                  s.Album = "New";
                  s.AlbumArtist = "Various";
                  s.TrackNumber = 3;
                  s.TagLengthMs = 1000;
              }),
         {P::Metadata},
         std::nullopt},
        {"loop sends LoopStatus",
         playing,
         With(playing, [](TRemoteState& s) { s.Loop = false; }),
         {P::LoopStatus},
         std::nullopt},
        {"shuffle sends Shuffle",
         playing,
         With(playing, [](TRemoteState& s) { s.Shuffle = true; }),
         {P::Shuffle},
         std::nullopt},
        {"a volume that appears sends Volume",
         playing,
         With(playing, [](TRemoteState& s) { s.Volume = 0.5; }),
         {P::Volume},
         std::nullopt},
        {"nothing changed", playing, playing, {}, std::nullopt},
    };
    for (const TDiffCase& c : cases) {
        const TRemoteChanges changes = RemoteDiff(c.Before, c.After);
        EXPECT_EQ(changes.Properties, c.Properties) << c.Name;
        EXPECT_EQ(changes.SeekedToMs, c.SeekedToMs) << c.Name;
    }
}

// The length is 1000 in each case. A player in mpStopped counts as paused at 500, but as stopped
// at 0 and at 1000, where there is nothing to resume. mpNotReady is stopped even at 500.
TEST(RemoteState, StatusIsPausedOnlyBetweenTheStartAndTheEnd) {
    struct {
        TMPModes Mode;
        std::int64_t Position;
        TRemoteStatus Status;
    } const cases[] = {
        {mpPlaying, 0, TRemoteStatus::Playing},    {mpStopped, 500, TRemoteStatus::Paused},
        {mpStopped, 0, TRemoteStatus::Stopped},    {mpStopped, 1000, TRemoteStatus::Stopped},
        {mpNotReady, 500, TRemoteStatus::Stopped}, {mpPaused, 500, TRemoteStatus::Paused},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RemoteStatusOf(c.Mode, c.Position, 1000), c.Status)
            << c.Mode << " " << c.Position;
}

TEST(RemoteState, TrackIdsAreObjectPathsOfDigits) {
    // Serial 0 stands for no entry and maps to the path that MPRIS reserves for that. The next
    // check takes the largest 64-bit serial, whose digits must come out unsigned and in full.
    EXPECT_EQ(RemoteTrackId(0), "/org/mpris/MediaPlayer2/TrackList/NoTrack");
    EXPECT_EQ(RemoteTrackId(18446744073709551615u),
              "/org/kestrova/Kestrova/Track/18446744073709551615");
    EXPECT_EQ(RemoteTrackSerial(RemoteTrackId(42)), 42u);
    // Whatever is not one of the program's own paths with digits alone at its end gives 0, the
    // serial of no entry. A client's stray path, an empty number, "4x" or "-1" therefore selects
    // nothing.
    for (const char* foreign :
         {"/org/mpris/MediaPlayer2/TrackList/NoTrack", "/org/kestrova/Kestrova/Track/",
          "/org/kestrova/Kestrova/Track/4x", "/org/kestrova/Kestrova/Track/-1", "/other/Track/4"})
        EXPECT_EQ(RemoteTrackSerial(foreign), 0u) << foreign;
}

TEST(RemoteState, FileUrisCarryEveryByteOfThePath) {
    // The byte E9 on its own is not valid UTF-8. A path is handled as bytes, so it becomes %E9 and
    // comes back unchanged, while the slashes stay unescaped.
    const std::string path = "/music/a b#c%d[e]\xE9.wav";
    const std::string uri = FileUriOfPath(path);
    EXPECT_EQ(uri, "file:///music/a%20b%23c%25d%5Be%5D%E9.wav");
    EXPECT_EQ(PathOfFileUri(uri), path);
    // An empty host and localhost both mean this machine. Another host or another scheme gives no
    // path at all.
    EXPECT_EQ(PathOfFileUri("file://localhost/x%20y"), "/x y");
    EXPECT_EQ(PathOfFileUri("http://example.org/a.wav"), std::nullopt);
    EXPECT_EQ(PathOfFileUri("file://host/a.wav"), std::nullopt);
    // A decoded zero byte would end the name early for functions that take C strings, which would
    // then open a different file from the one checked, so the whole URI is refused.
    EXPECT_EQ(PathOfFileUri("file:///etc/passwd%00.mp3"), std::nullopt);
}

TEST(RemoteState, ArgumentsAreMadeAbsoluteAgainstTheirFolder) {
    EXPECT_EQ(AbsoluteArgument("a.wav", "/home/me"), "/home/me/a.wav");
    // The root folder already ends in a slash, and the result must not get a second one.
    EXPECT_EQ(AbsoluteArgument("sub/a.wav", "/"), "/sub/a.wav");
    EXPECT_EQ(AbsoluteArgument("/abs/a.wav", "/home/me"), "/abs/a.wav");
}

TEST(RemoteState, MimeTypesComeFromTheSharedDatabaseOnce) {
    // "wav" and "WAV" lead to the same type, listed once. An extension the database does not know
    // adds nothing, and "la" is left out although the database knows it as something other than
    // audio.
    const std::vector<std::string> types = MimeTypesOfExtensions({"wav", "WAV", "nosuchext", "la"});
    EXPECT_EQ(types, std::vector<std::string>{"audio/x-wav"}) << "once, and no libtool archives";
}

// The menu entry offers the program for every type its built-in filter plays, for the playlist
// types it reads, and beyond those only for audio and video types the desktop's database knows.
TEST(RemoteState, TheDesktopFileOffersWhatThePlayerCanPlayAndRead) {
    std::ifstream file(KESTROVA_DESKTOP_FILE);
    ASSERT_TRUE(file) << KESTROVA_DESKTOP_FILE;
    std::string line;
    std::set<std::string> offered;
    // The nine characters of "MimeType=" are cut off and the rest is split at semicolons. Such a
    // list usually ends in one, so empty parts are skipped, or an empty type would fail the checks
    // below.
    while (std::getline(file, line))
        if (line.rfind("MimeType=", 0) == 0)
            for (const QString& type :
                 QString::fromStdString(line.substr(9)).split(u';', Qt::SkipEmptyParts))
                offered.insert(type.toStdString());
    for (const std::string& type : MimeTypesOfExtensions(BuiltInFilterList()))
        EXPECT_TRUE(offered.count(type)) << type << " of the built-in filter is not offered";
    const std::set<std::string> playlists{"audio/x-mpegurl", "application/vnd.apple.mpegurl",
                                          "audio/x-scpls", "application/xspf+xml"};
    for (const std::string& type : playlists)
        EXPECT_TRUE(offered.count(type)) << "the playlist type " << type << " is not offered";
    const QMimeDatabase database;
    for (const std::string& type : offered) {
        // The database also answers to aliases and then returns the type under its main name. That
        // is why both spellings are compared with the playlist types, while the audio and video
        // prefixes are looked for in the spelling of the desktop file.
        const QMimeType known = database.mimeTypeForName(QString::fromStdString(type));
        EXPECT_TRUE(known.isValid()) << type << " is not a type the desktop knows";
        EXPECT_TRUE(playlists.count(known.name().toStdString()) || playlists.count(type) ||
                    type.rfind("audio/", 0) == 0 || type.rfind("video/", 0) == 0)
            << type << " is neither media nor a playlist";
    }
}
