// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/FakeMediaDevice.h"

#include "core/formats/OwnSettings.h"
#include "core/media/TMediaPlayer.h"
#include "core/rows/TListItems.h"
#include "features/GaplessHint.h"

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The hint over rows, a fake device and own settings of its own; no window. The step it is
// given to plan plays the row the test names, and every draw is counted.
class GaplessHint : public ::testing::Test {
protected:
    // Each row carries its path as sub-item 0, which is what Open() plays and what the hints are
    // compared with. The fake device gets a length for the same paths.
    void SetUp() override {
        for (const char* path : {"/music/a.wav", "/music/b.wav", "/music/c.wav"}) {
            Media.Lengths[path] = 3000;
            Rows.Add()->SetSubItems({path});
        }
    }
    // Not part of SetUp, because some tests have to prepare the Sequence menu or the settings
    // before the hint is constructed and reads them.
    TGaplessHint& Make() {
        Hint = std::make_unique<TGaplessHint>(
            Player, Settings, Sequence, Rows,
            TNextStepSource{[this] {
                                // The sources are callbacks that read the fixture's fields at each
                                // call, so a test can change NextRow, Modes or Preview after
                                // Make() and the hint meets the new value the next time it asks.
                                ++Draws;
                                TSequenceStep step;
                                step.Play = NextRow;
                                step.Focus = Draws; // tells one draw from another
                                return step;
                            },
                            [this] { return Modes; }, [this] { return Preview; }});
        return *Hint;
    }
    // Opens and starts the row's file as the owner does, and tells the hint.
    void Open(int row) {
        // The order matters: the hint is told last, when the player already has the file open and
        // playing, since with nothing open it plans nothing.
        Player.SetFileName(Rows.Item(row)->SubItem(0));
        Player.Open();
        Player.Play();
        Hint->EntryOpened();
    }
    // Lets the coalesced refresh of the hint run.
    void Settle() { TFakeMediaDevice::DeliverNotices(); }

    QTemporaryDir Dir;
    TFakeMediaDevice Media;
    TMediaPlayer Player{Media};
    TOwnSettings Settings{TConfigFolder(Dir.path().toStdString())};
    QMenu Sequence;
    TListItems Rows;
    // The row the next drawn step will play; -1 makes a step that plays nothing.
    int NextRow = 1;
    // Loop has to start out true here: AModeChangedInTheTurnOfTheOpenIsCaughtAfterIt sets it to
    // false and counts on that being a change.
    TSequenceModes Modes{false, true};
    bool Preview = false;
    int Draws = 0;
    // Declared last so that it is destroyed first, while the player, settings, menu and rows it
    // was given are still alive.
    std::unique_ptr<TGaplessHint> Hint;
};

TEST_F(GaplessHint, AnOpenHintsTheRowOfTheStepDrawnForIt) {
    Make();
    Open(0);
    EXPECT_EQ(Media.NextHint(), "/music/b.wav");
    EXPECT_EQ(Draws, 1);
    Settle();
    EXPECT_EQ(Draws, 1) << "the check after the turn draws again only a void step";
    const std::optional<TSequenceStep> planned = Hint->TakePlannedNext();
    ASSERT_TRUE(planned);
    EXPECT_EQ(planned->Play, 1);
    // Focus holds the draw's number. A step drawn anew at the take would carry 2, so 1 proves that
    // the planned step and the hinted one are the same.
    EXPECT_EQ(planned->Focus, 1) << "the very step drawn for the hint";
    EXPECT_FALSE(Hint->TakePlannedNext()) << "taken once";

    // With NextRow at -1 the open still tells the device something: an empty path, which clears
    // the hint for b.wav.
    NextRow = -1;
    Open(2);
    EXPECT_EQ(Media.NextHint(), "") << "a step that plays nothing hints nothing";
    EXPECT_FALSE(Media.Hints.empty());
    EXPECT_EQ(Media.Hints.back(), "");
}

TEST_F(GaplessHint, NothingIsPlannedWhereNoEndRunsIntoTheNextEntry) {
    Make();
    // Each case sets up one condition under which the end of an entry does not run on into the
    // next, and undoes it so that the next case starts from the normal state.
    const struct {
        const char* what;
        std::function<void()> make;
        std::function<void()> undo;
    } cases[] = {
        {"preview ends each entry by a stop", [this] { Preview = true; },
         [this] { Preview = false; }},
        {"switched off", [this] { Media.SetGapless(false); }, [this] { Media.SetGapless(true); }},
        {"rows being filled", [this] { Rows.BeginUpdate(); }, [this] { Rows.EndUpdate(); }},
    };
    for (const auto& c : cases) {
        c.make();
        // Reset before the open, so the zero expected below says that no step was drawn at all,
        // not merely that its hint was withheld. With shuffle a needless draw would not be free of
        // effect.
        Draws = 0;
        Open(0);
        EXPECT_EQ(Draws, 0) << c.what;
        EXPECT_EQ(Media.Hints.back(), "") << c.what;
        EXPECT_FALSE(Hint->TakePlannedNext()) << c.what;
        c.undo();
        // Undoing may itself queue a refresh; it is run here so that it cannot count as a draw in
        // the next case.
        Settle();
    }
    Player.Stop();
    Media.Close();
    Draws = 0;
    // During play this call leads to a new draw; with the media closed it must not.
    Hint->ModesChanged();
    Settle();
    EXPECT_EQ(Draws, 0) << "nothing open";
    EXPECT_FALSE(Hint->TakePlannedNext());
}

TEST_F(GaplessHint, AnyChangeVoidsTheDrawAtOnce) {
    Make();
    // Void even when the end comes before the hint could be drawn again: the rows or modes Next
    // reads are no longer those the step was drawn for.
    const struct {
        // The cases share the rows and modes, so their order counts: the row added by one is the
        // last row, which the following one deletes. The two marked untold change Modes without a
        // call to the hint, so they are noticed only if the modes are compared at the take.
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"a selection", [this] { Rows.Item(1)->SetSelected(!Rows.Item(1)->Selected()); }},
        {"the focus", [this] { Rows.SetFocused(Rows.Item(2)); }},
        {"a caption", [this] { Rows.Item(0)->SetCaption("Renamed"); }},
        {"a row more", [this] { Rows.Add()->SetSubItems({"/music/d.wav"}); }},
        {"a row less", [this] { Rows.Delete(Rows.Count() - 1); }},
        {"a mode the owner tells of", [this] { Hint->ModesChanged(); }},
        {"loop, untold", [this] { Modes.Loop = !Modes.Loop; }},
        {"shuffle, untold", [this] { Modes.Shuffle = !Modes.Shuffle; }},
    };
    // Open and Settle give every case a fresh, valid step. There is no Settle between the change
    // and the take, so the step must be void at once, not after the queued refresh.
    for (const auto& c : cases) {
        Open(0);
        Settle();
        c.change();
        EXPECT_FALSE(Hint->TakePlannedNext()) << c.what;
    }
    Open(0);
    Settle();
    // The matching EndUpdate comes only after the check, so the take is asked in the middle of the
    // filling.
    Rows.BeginUpdate(); // a load or an add filling the rows tells of its changes at its end
    EXPECT_FALSE(Hint->TakePlannedNext()) << "rows being filled";
    Rows.EndUpdate();
}

TEST_F(GaplessHint, ManyChangesInOneTurnGiveOneDrawAndOneHint) {
    Make();
    Open(0);
    Settle();
    Draws = 0;
    const std::size_t before = Media.Hints.size();
    // i % 3 goes round the three rows and i % 2 flips the state: row 0 is selected at i = 0,
    // cleared at 3 and selected again at 6. These are real changes, not repeats of the same value.
    for (int i = 0; i < 20; ++i)
        Rows.Item(i % 3)->SetSelected(i % 2 == 0);
    Rows.SetFocused(Rows.Item(2));
    Hint->ModesChanged();
    // Set after the changes and before the turn ends. The hint for a.wav shows that the single
    // draw is made at the end, when the last state is known.
    NextRow = 0;
    Settle();
    EXPECT_EQ(Draws, 1);
    EXPECT_EQ(Media.Hints.size(), before + 1);
    EXPECT_EQ(Media.NextHint(), "/music/a.wav");
    const std::optional<TSequenceStep> planned = Hint->TakePlannedNext();
    ASSERT_TRUE(planned);
    EXPECT_EQ(planned->Play, 0);
}

TEST_F(GaplessHint, AModeChangedInTheTurnOfTheOpenIsCaughtAfterIt) {
    Make();
    Open(0);
    // The open itself draws once, with Loop still on; the second draw below belongs to the check
    // after the turn.
    ASSERT_EQ(Draws, 1);
    Modes.Loop = false; // as a load's start puts loop back after its open, untold
    NextRow = -1;
    Settle();
    EXPECT_EQ(Draws, 2);
    // The hint for b.wav was already with the device, so the new step, which plays nothing, has to
    // take it back.
    EXPECT_EQ(Media.NextHint(), "");
    // A step that plays nothing is still a planned step: the take returns it with Play at -1, not
    // an empty optional.
    const std::optional<TSequenceStep> planned = Hint->TakePlannedNext();
    ASSERT_TRUE(planned);
    EXPECT_EQ(planned->Play, -1);
}

TEST_F(GaplessHint, TheSameHintIsGivenOnceUntilTheNextOpen) {
    Make();
    Open(0);
    // Counted after the open, so that its own hint is not among the new ones looked for below.
    const std::size_t given = Media.Hints.size();
    for (int i = 0; i < 3; ++i) {
        Hint->ModesChanged();
        Settle();
    }
    // One draw for the open and one for each of the three ModesChanged calls. All four chose row
    // 1, so the device got the path just once.
    EXPECT_EQ(Draws, 4) << "each void step is drawn again";
    EXPECT_EQ(Media.Hints.size(), given) << "the device already holds that path";
    NextRow = 2;
    Hint->ModesChanged();
    Settle();
    EXPECT_EQ(Media.Hints.size(), given + 1);
    EXPECT_EQ(Media.NextHint(), "/music/c.wav");
    // NextRow is still 2, so the path is again c.wav; the second hint comes from the open alone
    // and not from a new choice.
    Open(1);
    EXPECT_EQ(Media.Hints.size(), given + 2) << "an open forgets the hint: given again";
}

TEST_F(GaplessHint, TheItemSwitchesTheDeviceKeepsTheSwitchAndHintsAtOnce) {
    // An item put in beforehand shows that the hint appends to the owner's menu: Preview, then a
    // separator, then its own item make three.
    Sequence.addAction(QStringLiteral("Preview"));
    Make();
    ASSERT_EQ(Sequence.actions().size(), 3);
    EXPECT_TRUE(Sequence.actions()[1]->isSeparator());
    EXPECT_EQ(Sequence.actions()[2], &Hint->Item());
    EXPECT_EQ(Hint->Item().text(), "Gapless");
    EXPECT_TRUE(Hint->Item().isCheckable());
    EXPECT_TRUE(Hint->Item().isChecked()) << "on by default";
    EXPECT_TRUE(Media.Gapless());

    Open(0);
    Hint->Item().trigger();
    EXPECT_FALSE(Media.Gapless());
    EXPECT_FALSE(Settings.Value(OwnKeys::Gapless));
    // Switching off during play must also withdraw the path already given, or the device would
    // still hold it.
    EXPECT_EQ(Media.Hints.back(), "");
    EXPECT_FALSE(Hint->TakePlannedNext());

    Hint->Item().trigger();
    EXPECT_TRUE(Media.Gapless());
    EXPECT_TRUE(Settings.Value(OwnKeys::Gapless));
    // No Settle before this check: the draw and the hint belong to the click itself, not to the
    // queued refresh.
    EXPECT_EQ(Media.NextHint(), "/music/b.wav") << "switched on, the device is told at once";
    EXPECT_TRUE(Hint->TakePlannedNext());
}

TEST_F(GaplessHint, StartsSwitchedAsTheOwnSettingsSay) {
    // Stored before Make(), since the constructor takes the switch from the settings and passes it
    // on to the device.
    Settings.SetValue(OwnKeys::Gapless, false);
    Make();
    EXPECT_FALSE(Hint->Item().isChecked());
    EXPECT_FALSE(Media.Gapless());
    Open(0);
    EXPECT_EQ(Draws, 0);
}

} // namespace
