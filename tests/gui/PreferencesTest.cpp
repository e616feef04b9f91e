// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/FakeDialogs.h"
#include "support/PlaylistFixture.h"

#include "core/formats/OwnSettings.h"
#include "features/GaplessHint.h"
#include "features/ListeningOptions.h"
#include "features/PlaylistTags.h"
#include "features/Preferences.h"
#include "features/TimeDisplay.h"
#include "platform/widgets/ToolbarButton97.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// What the dialog shows: "Group: label" for each control, in order, with a check box's mark.
std::vector<std::string> Shown(const QDialog& dialog) {
    std::vector<std::string> lines;
    // findChildren follows the order in which the children were added, so the lines come out in
    // the dialog's own order of groups.
    for (const QGroupBox* group : dialog.findChildren<QGroupBox*>()) {
        // The cast is unchecked: every group box in the dialog has to be laid out as a form.
        const auto* rows = static_cast<const QFormLayout*>(group->layout());
        for (int row = 0; row < rows->rowCount(); ++row) {
            std::string line = group->title().toStdString() + ": ";
            const QLayoutItem* label = rows->itemAt(row, QFormLayout::LabelRole);
            const QLayoutItem* field = rows->itemAt(row, QFormLayout::FieldRole);
            const QLayoutItem* whole = rows->itemAt(row, QFormLayout::SpanningRole);
            // A check box takes up the whole row, so it sits under the spanning role and the other
            // two roles are null. For a labelled field it is the other way round.
            if (whole) {
                const auto* box = qobject_cast<const QCheckBox*>(whole->widget());
                line += (box->isChecked() ? "[x] " : "[ ] ") + box->text().toStdString();
            } else {
                line += qobject_cast<const QLabel*>(label->widget())->text().toStdString() + " = ";
                // A labelled field is taken to be either a choice or a number. A spin box's text
                // includes its suffix, which is how "0 dB" gets into the line.
                if (const auto* choice = qobject_cast<const QComboBox*>(field->widget()))
                    line += choice->currentText().toStdString();
                else
                    line += qobject_cast<const QSpinBox*>(field->widget())->text().toStdString();
            }
            lines.push_back(line);
        }
    }
    return lines;
}

// Finds a control by what the user reads. A check box needs only the start of its text, so callers
// can write "Gapless"; other controls need the exact label beside them.
template <typename T> T* Control(const QDialog& dialog, const char* text) {
    for (T* control : dialog.findChildren<T*>()) {
        // Decided at compile time because QComboBox has no text method; an ordinary if would not
        // compile for it.
        if constexpr (std::is_same_v<T, QCheckBox>) {
            if (control->text().startsWith(QString::fromUtf8(text)))
                return control;
        } else {
            const auto* rows = static_cast<const QFormLayout*>(control->parentWidget()->layout());
            // A control that spans its row has no label, so the result can be null and is tested
            // before use.
            const auto* label = qobject_cast<const QLabel*>(rows->labelForField(control));
            if (label && label->text() == QString::fromUtf8(text))
                return control;
        }
    }
    // Records the failure without ending the test; the caller gets null.
    ADD_FAILURE() << "no control " << text;
    return nullptr;
}

// Compares the raw text, including any mnemonic ampersand, and looks at the menu's own items
// without going into submenus. Gives null when nothing matches.
QAction* MenuItem(const QMenu& menu, const char* text) {
    for (QAction* item : menu.actions())
        if (item->text() == QString::fromUtf8(text))
            return item;
    return nullptr;
}

using PreferencesWindow = PlaylistFixture;

} // namespace

TEST_F(PreferencesWindow, OneItemInTheEditMenuAndTheTrayOpensEveryChoiceInItsGroup) {
    // The comparisons below are by address, so both menus must hold this same action and not two
    // with equal text.
    QAction& item = Window->Preferences->Item();
    EXPECT_EQ(MenuItem(*Window->Edit1->menu(), "Preferences..."), &item);
    EXPECT_EQ(MenuItem(*Window->TrayPopUp, "Preferences..."), &item);
    std::vector<std::string> shown;
    // Runs while the dialog is open, in place of a user. The lines are copied out so that they can
    // be compared after the dialog has closed.
    Dialogs.OnModal = [&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Preferences");
        shown = Shown(dialog);
    };
    item.trigger();
    // Without this count, a dialog that never opened would skip the expectations inside the
    // handler unnoticed.
    EXPECT_EQ(Dialogs.ModalCount, 1);
    EXPECT_EQ(shown,
              (std::vector<std::string>{
                  "Playback: [x] Gapless changes between entries",
                  "Playback: ReplayGain = Off",
                  "Playback: ReplayGain pre-amp = 0 dB",
                  "Playback: Volume step = 5",
                  "Playback: [ ] Previous while shuffled goes back through what played",
                  "Playlist: [ ] Restore the last session at start",
                  "Playlist: [ ] Follow the playing entry (scroll the list to it)",
                  "Playlist: [ ] Space plays and pauses, Enter plays the focused row",
                  "Playlist: [ ] A right click on a row gives the row's menu",
                  "Display: [x] Hot tracking (a row under the resting pointer is selected and "
                  "plays)",
                  "Display: [ ] Artist column",
                  "Display: [ ] Title column",
                  "Display: [ ] Album column",
                  "Display: [ ] Album Artist column",
                  "Display: [ ] Track column",
                  "Display: [ ] Disc column",
                  "Display: [ ] Year column",
                  "Display: [ ] Genre column",
                  "Display: [ ] Length column",
                  "Display: [ ] Time Display",
                  "Display: [ ] Show the newcomer's notes at start",
              }));
}

// Each check box and the menu item it shows are one setting: either changes both, at once, and
// the own settings keep it.
TEST_F(PreferencesWindow, EveryCheckBoxAndItsItemAreOneSettingKeptAtOnce) {
    TKestrova& w = *Window;
    const struct {
        const char* Box;
        // Null where the case has no menu item to compare with.
        QAction* Item;
        // Asks the part that acts on the setting, not the stored value. Left empty where there is
        // nothing to ask here.
        std::function<bool()> InEffect;
        // Null for hot tracking and the Length column, which are not checked against a flag of
        // their own; the columns are stored together as one list.
        const TOwnFlag* Kept;
    } cases[] = {
        {"Gapless", nullptr, [this] { return Media.Gapless(); }, &OwnKeys::Gapless},
        {"Hot tracking", w.HotTrack1, [&w] { return w.FileList->HotTrack(); }, nullptr},
        {"Restore the last session", nullptr, {}, &OwnKeys::RestoreSession},
        {"Follow the playing entry", nullptr, {}, &OwnKeys::FollowPlaying},
        {"Space plays", nullptr, {}, &OwnKeys::PlayKeys},
        {"A right click", nullptr, {}, &OwnKeys::RowMenu},
        {"Previous while shuffled", nullptr, {}, &OwnKeys::ShuffleHistory},
        {"Show the newcomer's notes", nullptr, {}, &OwnKeys::FirstRunNotes},
        {"Time Display", &w.TimeDisplay().Item(), [&w] { return w.TimeDisplay().Shown(); },
         &OwnKeys::TimeDisplay},
        {"Length column", &w.Tags().ColumnItem(TTagField::Length),
         [&w] {
             // Held in a local so that begin and end belong to the same vector; two calls could
             // return two different ones.
             const std::vector<TTagField> shown = w.Tags().ShownColumns();
             return std::find(shown.begin(), shown.end(), TTagField::Length) != shown.end();
         },
         nullptr},
    };
    for (const auto& c : cases) {
        // The handler captures the loop's case by reference. That holds because the dialog is
        // opened and closed within the same round of the loop.
        Dialogs.OnModal = [&](QDialog& dialog) {
            QCheckBox* box = Control<QCheckBox>(dialog, c.Box);
            ASSERT_TRUE(box);
            // The starting state is read and not assumed, as some of these settings begin on and
            // others off.
            const bool before = box->isChecked();
            box->click();
            EXPECT_EQ(box->isChecked(), !before) << c.Box;
            // Calling an empty std::function would throw, so it is tested first.
            if (c.InEffect) {
                EXPECT_EQ(c.InEffect(), !before) << c.Box << ": at once";
            }
            if (c.Kept) {
                EXPECT_EQ(w.OwnSettings().Value(*c.Kept), !before) << c.Box << ": kept";
            }
            if (c.Item) {
                EXPECT_EQ(c.Item->isChecked(), !before) << c.Box << ": the menu agrees";
                // Changes the setting from the other side and so puts it back. Cases without an
                // item leave their setting flipped when the dialog closes.
                c.Item->trigger();
                EXPECT_EQ(box->isChecked(), before) << c.Box << ": the menu's change shows";
            }
        };
        w.Preferences->Item().trigger();
    }
    // Gapless is also a Sequence menu item: its change shows in an open dialog.
    QAction* gapless = MenuItem(*w.Sequence1, "Gapless");
    ASSERT_TRUE(gapless);
    Dialogs.OnModal = [&](QDialog& dialog) {
        QCheckBox* box = Control<QCheckBox>(dialog, "Gapless");
        // Read again because the loop's first case has no item to undo its click and left Gapless
        // off.
        const bool before = box->isChecked();
        gapless->trigger();
        EXPECT_EQ(box->isChecked(), !before);
        EXPECT_EQ(Media.Gapless(), !before);
    };
    w.Preferences->Item().trigger();
}

TEST_F(PreferencesWindow, ReplayGainAndTheVolumeStepTakeEffectAtOnce) {
    TKestrova& w = *Window;
    QMenu* gainMenu = nullptr;
    // Requires a submenu as well as the text, so a plain item with the same words would not be
    // taken for it.
    for (QAction* item : w.Sequence1->actions())
        if (item->menu() && item->text() == QStringLiteral("ReplayGain"))
            gainMenu = item->menu();
    ASSERT_TRUE(gainMenu);
    Dialogs.OnModal = [&](QDialog& dialog) {
        QComboBox* mode = Control<QComboBox>(dialog, "ReplayGain");
        mode->setCurrentIndex(2);
        // Setting the index from code does not emit activated, which stands for a choice made by
        // the user, so the signal is sent by hand. Index 2 is Album, after Off and Track.
        Q_EMIT mode->activated(2);
        EXPECT_EQ(Media.ReplayGain().Mode, TReplayGainMode::Album);
        EXPECT_TRUE(MenuItem(*gainMenu, "Album")->isChecked()) << "the menu agrees";
        // Leaves the mode at Track, and that is the value expected in the settings once the dialog
        // has closed.
        MenuItem(*gainMenu, "Track")->trigger();
        EXPECT_EQ(mode->currentText(), "Track") << "the menu's change shows";

        // A spin box reports a change of value however it comes about, so no signal has to be sent
        // by hand here.
        Control<QSpinBox>(dialog, "ReplayGain pre-amp")->setValue(6);
        EXPECT_DOUBLE_EQ(Media.ReplayGain().PreAmpDb, 6);
        Control<QSpinBox>(dialog, "Volume step")->setValue(20);
    };
    w.Preferences->Item().trigger();
    EXPECT_EQ(w.OwnSettings().Value(OwnKeys::ReplayGainMode), "Track");
    EXPECT_EQ(w.OwnSettings().Value(OwnKeys::ReplayGainPreAmpDb), 6);
    QAction* down = MenuItem(*w.Sequence1, "Volume Down");
    down->trigger();
    // A step of 20 is 20 hundredths of full volume, so one step down from 1.0 gives 0.8.
    EXPECT_DOUBLE_EQ(Media.Volume(), 0.8) << "Volume Down by the chosen step";
    // Written straight to the settings with no dialog involved. The next press has to use it, 0.8
    // less 0.05 being 0.75, so the step is read at each use and not remembered.
    w.OwnSettings().SetValue(OwnKeys::VolumeStep, 5);
    down->trigger();
    EXPECT_DOUBLE_EQ(Media.Volume(), 0.75);
}

TEST_F(PreferencesWindow, RestoreTheLastSessionBringsTheListAndRowBackAfterExit) {
    AddEntries(3);
    Dialogs.OnModal = [&](QDialog& dialog) {
        // The setting starts off, so this one click turns it on before the list is played and the
        // window exits.
        Control<QCheckBox>(dialog, "Restore the last session")->click();
    };
    Window->Preferences->Item().trigger();
    // The middle entry is chosen because a restore that simply fell back to the first or last row
    // would then be noticed.
    Focus(Items().Item(1));
    Window->Play->click();
    Window->Exit1->trigger();
    // Makes a second window over what the first one left behind. From here on Items means the new
    // window's list.
    CreateWindow();
    // Stops here if the list did not come back, since the lines below read its rows.
    ASSERT_EQ(Items().Count(), 3);
    EXPECT_EQ(Items().Item(0)->Caption(), "A");
    ASSERT_TRUE(Items().Focused());
    EXPECT_EQ(Items().Focused()->Caption(), "B");
}

// The dialog alone, over items of its own.
TEST(Preferences, ABoxShowsItsItemAsItChangesAndTheItemsHandlerHasTheLastWord) {
    TFakeDialogs dialogs;
    TPreferences preferences(dialogs, nullptr);
    // The ampersand marks a menu mnemonic; the box is expected to show plain "Free".
    QAction free(QStringLiteral("&Free"));
    free.setCheckable(true);
    QAction held(QStringLiteral("Held"));
    held.setCheckable(true);
    // A handler that refuses the change puts the mark back.
    QObject::connect(&held, &QAction::triggered, &held, [&held] { held.setChecked(false); });
    QAction disabled(QStringLiteral("Disabled"));
    disabled.setCheckable(true);
    disabled.setEnabled(false);
    // Added as Display, Playback, Display, Playlist, but shown as Playback, Playlist, Display. The
    // groups have a fixed order, and within one group the order of adding counts.
    preferences.AddSwitch(TPreferenceGroup::DisplayGroup, free);
    preferences.AddSwitch(TPreferenceGroup::PlaybackGroup, held);
    // The text given here takes the place of the item's own, so the dialog can word a switch
    // differently from the menu.
    preferences.AddSwitch(TPreferenceGroup::DisplayGroup, disabled, QStringLiteral("Not now"));
    // The dialog keeps no number of its own between openings: it reads and writes this variable
    // through the two functions, with 1 and 9 as the limits.
    int number = 3;
    preferences.AddNumber(
        TPreferenceGroup::PlaylistGroup, QStringLiteral("Count"),
        {1, 9, QString(), [&number] { return number; }, [&number](int value) { number = value; }});
    dialogs.OnModal = [&](QDialog& dialog) {
        EXPECT_EQ(Shown(dialog),
                  (std::vector<std::string>{"Playback: [ ] Held", "Playlist: Count = 3",
                                            "Display: [ ] Free", "Display: [ ] Not now"}));
        QCheckBox* freeBox = Control<QCheckBox>(dialog, "Free");
        QCheckBox* heldBox = Control<QCheckBox>(dialog, "Held");
        // setChecked emits toggled but not triggered, so a box that listened only for triggered
        // would miss this change.
        free.setChecked(true);
        EXPECT_TRUE(freeBox->isChecked());
        // The click reaches the item, whose handler takes the mark away again. The box has to
        // follow that and not keep the state the click gave it.
        heldBox->click();
        EXPECT_FALSE(heldBox->isChecked());
        EXPECT_FALSE(held.isChecked());
        EXPECT_FALSE(Control<QCheckBox>(dialog, "Not now")->isEnabled());
        // Enabled while the dialog is open, so the box must follow the item's enabled state as
        // well as its mark.
        disabled.setEnabled(true);
        EXPECT_TRUE(Control<QCheckBox>(dialog, "Not now")->isEnabled());
        // 12 lies above the upper limit, so the spin box stops at 9 and that is what the setter
        // receives.
        Control<QSpinBox>(dialog, "Count")->setValue(12);
    };
    preferences.Item().trigger();
    EXPECT_EQ(number, 9) << "within its range";
    dialogs.OnModal = [&](QDialog& dialog) {
        EXPECT_EQ(Shown(dialog)[1], "Playlist: Count = 9") << "read again when shown";
    };
    preferences.Item().trigger();
    EXPECT_EQ(dialogs.ModalCount, 2);
}
