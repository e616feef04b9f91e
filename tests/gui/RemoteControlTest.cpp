// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/RemoteControl.h"
#include "support/FakeDialogs.h"
#include "support/FakeMediaDevice.h"

#include "core/media/TMediaPlayer.h"
#include "core/rows/TListItems.h"
#include "core/text/Exceptions.h"
#include "platform/app/TApplication.h"
#include "platform/widgets/TTrackBar.h"
#include "platform/widgets/TVolumeControl.h"

#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The remote over a plain window, rows and a player of its own: the handlers it runs only note
// that they ran, the way Ran shows.
class RemoteControlTest : public ::testing::Test {
public:
    // The application object is shared by the whole process, while Dialogs lives only as long as
    // this fixture. TearDown therefore takes the pointer out again before Dialogs is destroyed.
    void SetUp() override {
        TApplication::Instance()->SetDialogs(&Dialogs);
        MakeRemote();
    }

    // The remote over the fixture's window as it is now, its volume read and set through
    // VolumeRead and VolumeWrite when they are set.
    void MakeRemote() {
        // The old remote goes before the new one is built. A plain assignment would construct the
        // second while the first still existed over the same window, rows and player.
        Remote.reset();
        // The modes and the current index are followed live: a test may change LoopOn, ShuffleOn
        // or CurrentIndex later and read the change through State. Pause looks PauseHandler up at
        // each call, so a test can swap that handler without making a new remote.
        Remote = std::make_unique<TRemoteControl>(
            Window, Rows, Player, TrackBar, Tick,
            TRemoteWindowState{.LoopOn = LoopOn,
                               .ShuffleOn = ShuffleOn,
                               .CurrentIndex = CurrentIndex,
                               .NowPlaying = NowPlaying,
                               .WindowHidden = [this] { return Hidden; },
                               .PlayButton = PlayButton,
                               .PauseButton = PauseButton,
                               .NextButton = NextButton,
                               .PreviousButton = PreviousButton,
                               .Volume = VolumeRead},
            TRemoteCommands{
                .Play = Note("Play"),
                .Pause = [this] { PauseHandler(); },
                .Next = Note("Next"),
                .Previous = Note("Previous"),
                .ToggleLoop = Note("ToggleLoop"),
                .ToggleShuffle = Note("ToggleShuffle"),
                .TrackBarChange =
                    [this] { Ran.push_back("Seek " + std::to_string(TrackBar.Position())); },
                .ToggleWindow = Note("ToggleWindow"),
                .Exit = Note("Exit"),
                .OpenFiles =
                    [this](const std::vector<std::string>& paths) {
                        // The paths of one call are joined into one entry of Ran, so opening two
                        // files together reads differently from opening them in two calls.
                        std::string text = "Drop";
                        for (const std::string& path : paths)
                            text += " " + path;
                        Ran.push_back(text);
                    },
                .SetVolume = VolumeWrite});
        Remote->OnStateMayHaveChanged([this] { ++Notices; });
    }

    void TearDown() override { TApplication::Instance()->SetDialogs(nullptr); }

    // The returned handler keeps the bare pointer and reads it only when it runs, so name must be
    // a string literal or live as long as the handler.
    std::function<void()> Note(const char* name) {
        return [this, name] { Ran.emplace_back(name); };
    }

    // Rows "A", "B", ... for "/music/a.wav", ..., each of a file 10 s long.
    void AddRows(int count) {
        for (int i = 0; i < count; ++i) {
            const std::string path = std::string("/music/") + static_cast<char>('a' + i) + ".wav";
            // The device gets the length before anything opens the path. Open leaves a length that
            // is already there as it is.
            Media.Lengths[path] = 10000;
            TListItem* row = Rows.Add();
            row->SetCaption(std::string(1, static_cast<char>('A' + i)));
            row->SetSubItems({path});
        }
    }
    // Opens path at positionMs, playing when playing is set; the track bar follows, as the
    // progress display keeps it.
    void Open(const std::string& path, bool playing, int positionMs = 0) {
        // try_emplace keeps a length the test has set and gives 10 s to a path that has none.
        Media.Lengths.try_emplace(path, 10000);
        Player.SetFileName(path);
        Player.Open();
        if (playing) {
            // A playing entry reaches its position by letting the device's time run; a stopped one
            // is simply put there.
            Player.Play();
            Media.Advance(positionMs);
        } else {
            Player.SetPosition(positionMs);
        }
        // The range is set before the position, so that the position falls within it. Both are the
        // program's own updates and run no TrackBarChange, so Ran gains no "Seek" here.
        TrackBar.SetMax(Player.Length());
        TrackBar.SetPosition(Player.Position());
    }
    // The serial of the row at index.
    std::uint64_t SerialOf(int index) const { return Rows.Item(index)->Serial(); }

    TFakeDialogs Dialogs;
    QWidget Window;
    // This action and the button below belong to Window, which deletes them. Window has to be
    // declared before them, as their initialisers use it.
    QAction* WindowCommand = new QAction(&Window);
    QPushButton* WindowButton = new QPushButton(&Window);
    TListItems Rows;
    TFakeMediaDevice Media;
    TMediaPlayer Player{Media};
    TTrackBar TrackBar;
    QTimer Tick;
    bool LoopOn = true;
    bool ShuffleOn = false;
    int CurrentIndex = 0;
    std::string NowPlaying;
    bool Hidden = false;
    // Plain widgets are enough for these four, as the tests do no more than enable and disable
    // them.
    QWidget PlayButton;
    QWidget PauseButton;
    QWidget NextButton;
    QWidget PreviousButton;
    // Pause's handler; by default it only notes that it ran.
    std::function<void()> PauseHandler = Note("Pause");

    // While these two are empty the window counts as having no volume control. A test that sets
    // them must call MakeRemote afterwards, because SetUp has already built a remote without them.
    std::function<int()> VolumeRead;
    std::function<void(int)> VolumeWrite;
    std::vector<std::string> Ran;
    // Counts how often the remote has told of a possible change since the test last set it to
    // zero.
    int Notices = 0;
    // Declared last so that it is destroyed first, while the window, rows, player and track bar it
    // was built over still exist.
    std::unique_ptr<TRemoteControl> Remote;
};

using Names = std::vector<std::string>;

TEST_F(RemoteControlTest, EachCommandRunsTheWindowsHandlerForItAndTellsOfIt) {
    // The column ran holds the handlers a command ends up in, which need not bear its name. Play
    // with no row focused becomes Next, and Stop is Pause followed by a seek to 0. SeekBy is
    // bounded: 1000 - 5000 gives 0, and 1000 + 9500 lies past the 10000 of the entry and becomes
    // Next. SetPosition is strict instead: a position of -1 or 10001, or the serial of another
    // entry, runs nothing.
    const struct {
        const char* name;
        std::function<void(RemoteControlTest&)> before;
        std::function<void(RemoteControlTest&)> command;
        Names ran;
    } cases[] = {
        {"play with an entry focused",
         [](auto& t) { t.Rows.SetFocused(t.Rows.Item(0)); },
         [](auto& t) { t.Remote->Play(); },
         {"Play"}},
        {"play with none focused", {}, [](auto& t) { t.Remote->Play(); }, {"Next"}},
        {"play while playing",
         [](auto& t) { t.Open("/music/a.wav", true); },
         [](auto& t) { t.Remote->Play(); },
         {}},
        {"play-pause while playing",
         [](auto& t) { t.Open("/music/a.wav", true); },
         [](auto& t) { t.Remote->PlayPause(); },
         {"Pause"}},
        {"play-pause while paused",
         [](auto& t) { t.Open("/music/a.wav", false); },
         [](auto& t) { t.Remote->PlayPause(); },
         {"Next"}},
        {"pause", {}, [](auto& t) { t.Remote->Pause(); }, {"Pause"}},
        {"stop with nothing open", {}, [](auto& t) { t.Remote->Stop(); }, {"Pause"}},
        {"stop goes back to the start",
         [](auto& t) { t.Open("/music/a.wav", true, 4000); },
         [](auto& t) { t.Remote->Stop(); },
         {"Pause", "Seek 0"}},
        {"next", {}, [](auto& t) { t.Remote->Next(); }, {"Next"}},
        {"previous", {}, [](auto& t) { t.Remote->Previous(); }, {"Previous"}},
        {"loop as it is", {}, [](auto& t) { t.Remote->SetLoop(true); }, {}},
        {"loop off", {}, [](auto& t) { t.Remote->SetLoop(false); }, {"ToggleLoop"}},
        {"shuffle as it is", {}, [](auto& t) { t.Remote->SetShuffle(false); }, {}},
        {"shuffle on", {}, [](auto& t) { t.Remote->SetShuffle(true); }, {"ToggleShuffle"}},
        {"seek on",
         [](auto& t) { t.Open("/music/a.wav", true, 1000); },
         [](auto& t) { t.Remote->SeekBy(2500); },
         {"Seek 3500"}},
        {"seek back before the start",
         [](auto& t) { t.Open("/music/a.wav", true, 1000); },
         [](auto& t) { t.Remote->SeekBy(-5000); },
         {"Seek 0"}},
        {"seek past the end",
         [](auto& t) { t.Open("/music/a.wav", true, 1000); },
         [](auto& t) { t.Remote->SeekBy(9500); },
         {"Next"}},
        {"seek with nothing open", {}, [](auto& t) { t.Remote->SeekBy(1000); }, {}},
        {"seek where the track bar is off",
         [](auto& t) {
             t.Open("/music/a.wav", true, 1000);
             // The entry stays open and playing, so the disabled track bar is the one thing left
             // that can refuse the seek.
             t.TrackBar.setEnabled(false);
         },
         [](auto& t) { t.Remote->SeekBy(1000); },
         {}},
        {"position of the open entry",
         [](auto& t) { t.Open("/music/a.wav", true, 1000); },
         [](auto& t) { t.Remote->SetPosition(t.SerialOf(0), 7000); },
         {"Seek 7000"}},
        {"position of another entry",
         [](auto& t) { t.Open("/music/a.wav", true, 1000); },
         [](auto& t) { t.Remote->SetPosition(t.SerialOf(0) + 1, 7000); },
         {}},
        {"position beyond the end",
         [](auto& t) { t.Open("/music/a.wav", true, 1000); },
         [](auto& t) { t.Remote->SetPosition(t.SerialOf(0), 10001); },
         {}},
        {"position before the start",
         [](auto& t) { t.Open("/music/a.wav", true, 1000); },
         [](auto& t) { t.Remote->SetPosition(t.SerialOf(0), -1); },
         {}},
        {"raise a hidden window",
         [](auto& t) { t.Hidden = true; },
         [](auto& t) { t.Remote->Raise(); },
         {"ToggleWindow"}},
        {"quit", {}, [](auto& t) { t.Remote->Quit(); }, {"Exit"}},
        {"open files",
         {},
         [](auto& t) {
             t.Remote->OpenFiles({"/x/one.wav", "/x/two.wav"});
         },
         {"Drop /x/one.wav /x/two.wav"}},
    };
    for (const auto& c : cases) {
        if (Rows.Count() == 0)
            AddRows(2);
        if (c.before)
            c.before(*this);
        // Cleared after the preparation, so that only what the command itself causes is counted.
        Ran.clear();
        Notices = 0;
        c.command(*this);
        EXPECT_EQ(Ran, c.ran) << c.name;
        // One notice for each command, whether it ran two handlers, as Stop does, or none, as a
        // refused seek does.
        EXPECT_EQ(Notices, 1) << c.name;
        // From here on the fixture is put back for the next case. The rows are added anew at the
        // top of the loop, and the device is closed only if something was opened.
        Rows.Clear();
        if (Player.Mode() != mpNotReady)
            Media.Close();
        Hidden = false;
        TrackBar.setEnabled(true);
    }
}

TEST_F(RemoteControlTest, TheVolumeIsTheVolumeControlsBothWays) {
    // The control is a child of Window and is deleted with it, which is after the remote has gone.
    auto* control = new TVolumeControl(&Window);
    int written = -1;
    VolumeRead = [control] { return control->Volume(); };
    VolumeWrite = [control, &written](int volume) {
        written = volume;
        control->SetVolume(volume);
    };
    // The remote from SetUp was built while VolumeRead and VolumeWrite were still empty, so it has
    // to be made again.
    MakeRemote();
    Remote->OnStateMayHaveChanged([this] { ++Notices; });

    control->SetVolume(37);
    ASSERT_TRUE(Remote->State().Volume.has_value());
    // The control counts from 0 to 100 and the remote from 0 to 1, so 37 reads as 0.37.
    EXPECT_DOUBLE_EQ(*Remote->State().Volume, 0.37);

    struct TCase {
        double asked;
        int written;
    };
    // 0.254 becomes 25.4 and is written as 25. Values outside 0 to 1 are held to the nearer end,
    // so 1.5 writes 100 and -0.2 writes 0.
    for (const TCase c : {TCase{0.5, 50}, TCase{0.254, 25}, TCase{1.5, 100}, TCase{-0.2, 0}}) {
        Notices = 0;
        Remote->SetVolume(c.asked);
        EXPECT_EQ(written, c.written) << c.asked;
        EXPECT_EQ(control->Volume(), c.written) << c.asked;
        EXPECT_EQ(Notices, 1) << c.asked;
    }
    // No case above writes -1, so it shows whether the handler ran at all. Not-a-number compares
    // false with both limits, so holding a value to its range does not catch it.
    written = -1;
    Remote->SetVolume(std::nan(""));
    EXPECT_EQ(written, -1) << "not a number changes nothing";

    // A person's move of the slider is a change the desktop hears of.
    Notices = 0;
    auto* slider = control->findChild<QSlider*>();
    ASSERT_NE(slider, nullptr);
    // triggerAction moves the slider the way a user's page step does, without going through the
    // remote. How many notices that gives is left open; there has to be at least one.
    slider->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_GT(Notices, 0);
    EXPECT_DOUBLE_EQ(*Remote->State().Volume, control->Volume() / 100.0);
}

TEST_F(RemoteControlTest, WithoutAVolumeControlThereIsNoVolume) {
    EXPECT_FALSE(Remote->State().Volume.has_value());
    Remote->SetVolume(0.5);
    EXPECT_FALSE(Remote->State().Volume.has_value()) << "a write makes none";
}

TEST_F(RemoteControlTest, ASeekOfTheRemoteCountsAsAJump) {
    Open("/music/a.wav", true, 1000);
    // Jumps is compared with its value just before the seek, so whatever opening the entry did to
    // the count does not matter.
    const std::uint64_t before = Remote->State().Jumps;
    Remote->SeekBy(1000);
    EXPECT_EQ(Remote->State().Jumps, before + 1);
    Remote->SeekBy(20000); // past the end: the next entry, no jump within this one
    EXPECT_EQ(Remote->State().Jumps, before + 1);
}

// Calls queued faster than the entry seeks (a burst from the bus) supersede each other: the
// first and the last seek run, each relative move counts from the target before it, a command
// queued behind the burst is answered before its last seek, and a seek owed to an entry that
// has gone since is dropped.
TEST_F(RemoteControlTest, ABurstOfQueuedSeeksSeeksTheFirstAndTheLastTarget) {
    AddRows(2);
    Open("/music/a.wav", true, 0);
    // Taken while a.wav is open; the queued SetPosition calls below name this entry by it.
    const std::uint64_t serial = Remote->State().Serial;
    QEventLoop loop;
    // Each call is posted to the remote's event queue and runs in the order of posting, but not
    // before loop.exec() spins that queue.
    const auto queue = [this](std::function<void()> call) {
        QMetaObject::invokeMethod(Remote.get(), std::move(call), Qt::QueuedConnection);
    };
    for (int i = 1; i <= 1000; ++i)
        queue([this, serial, i] { Remote->SetPosition(serial, i); });
    // Each step adds to the target still waiting and not to the player's position. The last
    // absolute target is 1000, and 500 steps of 10 make it 6000.
    for (int i = 0; i < 500; ++i)
        queue([this] { Remote->SeekBy(10); });
    queue([this] { Remote->Pause(); });
    // Posted last, so the loop ends only after every call before it has been handled.
    queue([&loop] { loop.quit(); });
    loop.exec();
    QCoreApplication::sendPostedEvents(); // what the burst left owed
    EXPECT_EQ(Ran, (Names{"Seek 1", "Pause", "Seek 6000"}));

    Ran.clear();
    queue([this, serial] { Remote->SetPosition(serial, 100); });
    queue([this, serial] { Remote->SetPosition(serial, 200); });
    // This runs while the seek to 200 is still owed. That seek belongs to the serial of a.wav, so
    // it must not land in b.wav.
    queue([this] { Open("/music/b.wav", true, 0); });
    queue([&loop] { loop.quit(); });
    loop.exec();
    QCoreApplication::sendPostedEvents(); // what the burst left owed
    EXPECT_EQ(Ran, (Names{"Seek 100"})) << "the seek owed to the entry that went is dropped";
}

TEST_F(RemoteControlTest, RaiseBringsAShownWindowOutOfAMinimise) {
    Window.show();
    Window.setWindowState(Qt::WindowMinimized);
    // Hidden is false here, so the window has to be restored directly. Only a hidden window is
    // brought back through ToggleWindow, as the command table shows.
    Remote->Raise();
    EXPECT_FALSE(Window.isMinimized());
    EXPECT_TRUE(Window.isVisible());
    EXPECT_TRUE(Ran.empty()) << "the window toggle would hide it";
}

TEST_F(RemoteControlTest, AnErrorInAHandlerIsReportedThereAndStillTold) {
    PauseHandler = [] { throw Exception("The device is gone"); };
    Remote->Pause();
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_TRUE(Dialogs.Boxes[0].Text.contains(QStringLiteral("The device is gone")));
    EXPECT_EQ(Notices, 1);

    // Stop's second step is not reached once the first has failed.
    Open("/music/a.wav", true, 4000);
    // Stop first pauses and then seeks to 0. The pause throws again, so the seek is never run, and
    // the error is reported in a second box.
    Remote->Stop();
    EXPECT_EQ(Dialogs.Boxes.size(), 2u);
    EXPECT_EQ(TrackBar.Position(), 4000) << "the track bar stayed where the player left it";
    EXPECT_TRUE(Ran.empty());
    // The count was not reset: one notice from Pause and one from Stop. Opening the entry in
    // between added none.
    EXPECT_EQ(Notices, 2);
}

TEST_F(RemoteControlTest, TheStateIsTheWindowsModesButtonsAndPlayer) {
    TRemoteState state = Remote->State();
    EXPECT_EQ(state.Status, TRemoteStatus::Stopped);
    EXPECT_TRUE(state.Loop);
    EXPECT_FALSE(state.Shuffle);
    EXPECT_FALSE(state.CanSeek) << "nothing is open";
    EXPECT_EQ(state.Serial, 0u);
    EXPECT_EQ(state.LengthMs, 0);
    EXPECT_EQ(state.Path, "");

    const struct {
        QWidget* button;
        bool TRemoteState::*can;
    } buttons[] = {{&PlayButton, &TRemoteState::CanPlay},
                   {&PauseButton, &TRemoteState::CanPause},
                   {&NextButton, &TRemoteState::CanGoNext},
                   {&PreviousButton, &TRemoteState::CanGoPrevious}};
    // One button is disabled at a time and all four flags are read, so a flag that followed the
    // wrong button would show.
    for (const auto& b : buttons) {
        EXPECT_TRUE(Remote->State().*b.can);
        b.button->setEnabled(false);
        state = Remote->State();
        for (const auto& other : buttons)
            EXPECT_EQ(state.*other.can, other.button != b.button);
        b.button->setEnabled(true);
    }

    LoopOn = false;
    ShuffleOn = true;
    AddRows(2);
    CurrentIndex = 1;
    Open("/music/b.wav", true, 2500);
    state = Remote->State();
    EXPECT_FALSE(state.Loop);
    EXPECT_TRUE(state.Shuffle);
    EXPECT_EQ(state.Status, TRemoteStatus::Playing);
    EXPECT_EQ(state.PositionMs, 2500);
    EXPECT_EQ(state.LengthMs, 10000);
    EXPECT_TRUE(state.CanSeek);
    EXPECT_EQ(state.Serial, Rows.Item(1)->Serial());
    EXPECT_EQ(state.Caption, "B");
    EXPECT_EQ(state.Path, "/music/b.wav");

    Player.Stop();
    // Stopping the player leaves the entry open, which reads as Paused. Stopped was the status
    // above, with nothing open.
    EXPECT_EQ(Remote->State().Status, TRemoteStatus::Paused);
}

TEST_F(RemoteControlTest, AnEntryKeepsItsSerialWhileItsRowMovesAndAfterItGoes) {
    AddRows(3);
    // Lower case on purpose: the row's caption is "A", so the case of the letter tells whether
    // State took the caption from the row or from NowPlaying.
    NowPlaying = "a";
    CurrentIndex = 0;
    Open("/music/a.wav", true);
    const std::uint64_t serial = Rows.Item(0)->Serial();
    // The state is read here while the row still stands at the current index, before it moves and
    // goes.
    ASSERT_EQ(Remote->State().Serial, serial);

    Rows.Move(0, 2); // the current index now holds another file
    EXPECT_EQ(Remote->State().Serial, serial);
    EXPECT_EQ(Remote->State().Caption, "A");

    // The move took the row of a.wav to index 2, so this deletes the row of the entry that is
    // still playing.
    Rows.Delete(2);
    EXPECT_EQ(Remote->State().Serial, serial) << "still the same entry, of no row now";
    EXPECT_EQ(Remote->State().Caption, "a") << "the name the caption gives it";

    Open("/music/elsewhere.wav", true);
    EXPECT_EQ(Remote->State().Serial, 0u) << "a track whose row was never seen";
    EXPECT_EQ(Remote->State().Path, "/music/elsewhere.wav");
}

TEST_F(RemoteControlTest, EveryWayTheStateMovesIsNoticed) {
    AddRows(2);
    // The ways run one after another on the same rows, so their order matters: the row that comes
    // makes up for the one that goes, and the focus still finds a row 0. Only the thumb counts as
    // a jump. The timer's timeout is a private signal of QTimer, so it is invoked by name instead
    // of being emitted.
    const struct {
        const char* name;
        std::function<void(RemoteControlTest&)> change;
        bool jump;
    } ways[] = {
        {"a command of the window", [](auto& t) { t.WindowCommand->trigger(); }, false},
        {"a command's state", [](auto& t) { t.WindowCommand->setText(QStringLiteral("x")); },
         false},
        {"a button of the window", [](auto& t) { t.WindowButton->click(); }, false},
        {"a row coming", [](auto& t) { t.Rows.Add(); }, false},
        {"a row going", [](auto& t) { t.Rows.Delete(0); }, false},
        {"the focus", [](auto& t) { t.Rows.SetFocused(t.Rows.Item(0)); }, false},
        {"the caption", [](auto& t) { t.Window.setWindowTitle(QStringLiteral("Now")); }, false},
        {"the player", [](auto& t) { Q_EMIT t.Player.OnNotify(); }, false},
        {"the thumb", [](auto& t) { Q_EMIT t.TrackBar.OnChange(); }, true},
        {"the display's tick",
         [](auto& t) { ASSERT_TRUE(QMetaObject::invokeMethod(&t.Tick, "timeout")); }, false},
    };
    for (const auto& w : ways) {
        Notices = 0;
        const std::uint64_t jumps = Remote->State().Jumps;
        w.change(*this);
        // At least one, as a single change may be noticed in more than one way.
        EXPECT_GE(Notices, 1) << w.name;
        EXPECT_EQ(Remote->State().Jumps, jumps + (w.jump ? 1 : 0)) << w.name;
    }
}

} // namespace
