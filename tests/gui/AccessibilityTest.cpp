// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive technology reads of the window: every control has a name of its own, kept
// with the text on the buttons off, and the three mode buttons are toggles with their state.
#include "support/PlaylistFixture.h"

#include "fileviews/FileList.h"
#include "platform/widgets/TAMAdvLed.h"
#include "platform/widgets/TLCDLabel.h"
#include "platform/widgets/TToggleButton97.h"
#include "platform/widgets/TTrackBar.h"
#include "platform/widgets/TVolumeControl.h"
#include "platform/widgets/TWinRoller.h"
#include "platform/widgets/Tdirtree.h"
#include "platform/widgets/Toolbar97.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QSlider>
#include <QTest>

#include <set>
#include <string>

namespace {

std::string Name(QWidget* widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name).toStdString() : "(no interface)";
}

// NoRole is not among the workable roles below, so a widget without an interface is passed over by
// the sweep.
QAccessible::Role Role(QWidget* widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->role() : QAccessible::NoRole;
}

class Accessibility : public PlaylistFixture {
protected:
    // The trigger flips the text option, and the assertion after it makes sure it ended off; had
    // it started off, the names would be tested with captions showing.
    void SetUp() override {
        PlaylistFixture::SetUp();
        Window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
        // Names must not hang on captions: the buttons show no text from here on.
        Window->ImageBut->trigger();
        ASSERT_FALSE(Window->ImageBut->isChecked());
    }
    TVolumeControl* Volume() { return Window->findChild<TVolumeControl*>(); }
    // findChild returns the first match by type, so a second tool button inside the volume control
    // could make this pick the wrong one. The slider below is found the same way.
    QWidget* Mute() { return Volume()->findChild<QToolButton*>(); }
    QWidget* VolumeSlider() { return Volume()->findChild<QSlider*>(); }
};

TEST_F(Accessibility, EveryControlHasItsOwnNameWithTheTextOnTheButtonsOff) {
    TKestrova& w = *Window;
    // Each row gives the exact role and name expected of a control. A new control with a workable
    // role needs a row here, or the sweep at the end of the test fails.
    const struct {
        QWidget* control;
        QAccessible::Role role;
        std::string name;
    } controls[] = {
        {w.Play, QAccessible::Button, "Play"},
        {w.Pause, QAccessible::Button, "Stop"},
        {w.PrevS, QAccessible::Button, "Previous"},
        {w.NextS, QAccessible::Button, "Next"},
        {w.MoveFwd, QAccessible::Button, "Move Forward"},
        {w.MoveBack, QAccessible::Button, "Move Back"},
        {w.TBDelete, QAccessible::Button, "Delete"},
        {w.Clear, QAccessible::Button, "Clear"},
        {w.Load, QAccessible::Button, "Load"},
        {w.Save, QAccessible::Button, "Save"},
        {w.ToolbarButton975, QAccessible::ButtonMenu, "View"},
        {w.CDUp, QAccessible::Button, "Parent Directory"},
        {w.AddFiles, QAccessible::Button, "Add Folder and Subfolders"},
        {w.ToolbarButton973, QAccessible::Button, "Add Folder"},
        {w.ToolbarButton971, QAccessible::Button, "Add Selected Files"},
        {w.Shuffle, QAccessible::Button, "Shuffle"},
        {w.TBLoop, QAccessible::Button, "Loop"},
        {w.TBPlayMode, QAccessible::Button, "Preview"},
        {w.PMLen, QAccessible::EditableText, "Preview Seconds"},
        {w.ToolbarButton972, QAccessible::Button, "Make Default"},
        {Mute(), QAccessible::Button, "Mute"},
        {VolumeSlider(), QAccessible::Slider, "Volume"},
        {w.TrackBar, QAccessible::Slider, "Seek"},
        {w.WinRoller, QAccessible::Button, "Roll Up"},
        {w.dirtree1, QAccessible::Tree, "Folders"},
        {w.FileList->CurrentView(), QAccessible::List, "Playlist"},
        {w.ExpList->CurrentView(), QAccessible::List, "Files"},
        {w.LCDLabel1, QAccessible::Client, "Percentage Played"},
        {w.TBFunctions, QAccessible::Border, "Functions"},
        {w.TBOPtions, QAccessible::Border, "Options"},
        {w.TBSystem, QAccessible::Border, "System"},
        {w.TBTrackBar, QAccessible::Border, "Progress Bar"},
        {w.menuBar()->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button")),
         QAccessible::ButtonMenu, "More Menus"},
    };
    // Widgets are remembered by pointer rather than by name, so an unlisted control that borrows a
    // listed name is still caught.
    std::set<QWidget*> listed;
    for (const auto& c : controls) {
        // Some rows come from findChild or CurrentView(), which may give null, so the test stops
        // here before such a pointer is queried.
        ASSERT_NE(c.control, nullptr) << c.name;
        EXPECT_EQ(Role(c.control), c.role) << c.name;
        EXPECT_EQ(Name(c.control), c.name);
        listed.insert(c.control);
    }
    // Whatever a person can work with in the window is in the table above and so has a name;
    // the scroll bars and grips that views and splitters bring along are theirs.
    const std::set<QAccessible::Role> workable{
        QAccessible::Button,       QAccessible::ButtonMenu,  QAccessible::ButtonDropDown,
        QAccessible::CheckBox,     QAccessible::RadioButton, QAccessible::ComboBox,
        QAccessible::EditableText, QAccessible::Slider,      QAccessible::SpinBox,
        QAccessible::List,         QAccessible::Tree,        QAccessible::Table};
    // The search is recursive and does not ask for visibility, so hidden controls are held to the
    // table too.
    for (QWidget* widget : w.findChildren<QWidget*>()) {
        // Widgets whose top-level window is another one, such as a dialog parented to this window,
        // are left out.
        if (widget->window() != &w || !workable.count(Role(widget)))
            continue;
        if (!listed.count(widget)) {
            // The other style of each list is named as the one shown.
            if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
                // Only an empty name fails here; the exact name and role are compared just for the
                // view that CurrentView() returned.
                EXPECT_FALSE(Name(view).empty()) << view->metaObject()->className();
                continue;
            }
            // A non-fatal failure lets the loop go on, so one run reports every control that lacks
            // a row.
            ADD_FAILURE() << widget->metaObject()->className() << " \""
                          << widget->objectName().toStdString() << "\" named \"" << Name(widget)
                          << "\" is not in the table";
        }
    }
}

// Shuffle, Loop and Preview are toggle buttons checked while their mode is on, through a click
// and through the accessible toggle action alike, and the change is told.
TEST_F(Accessibility, TheModeButtonsAreTogglesWithTheirState) {
    TKestrova& w = *Window;
    // The `on` functions read the window's flag when called, so they give the present mode and not
    // the one at the time the table was built.
    const struct {
        const char* name;
        QWidget* button;
        std::function<bool()> on;
    } modes[] = {
        {"Shuffle", w.Shuffle, [&] { return w.ShuffleOn; }},
        {"Loop", w.TBLoop, [&] { return w.LoopOn; }},
        {"Preview", w.TBPlayMode, [&] { return w.PreviewOn; }},
    };
    for (const auto& m : modes) {
        SCOPED_TRACE(m.name);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(m.button);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->role(), QAccessible::Button);
        EXPECT_TRUE(face->state().checkable);
        // Compared with the flag and not with a fixed value, so the test holds whether a mode
        // starts on or off.
        EXPECT_EQ(face->state().checked, m.on());
        ASSERT_NE(face->actionInterface(), nullptr);
        EXPECT_TRUE(face->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::toggleAction()));
        const bool before = m.on();
        // The cast is unchecked, so whatever is put in the table must really be a QAbstractButton.
        static_cast<QAbstractButton*>(m.button)->click();
        EXPECT_NE(m.on(), before) << "a click turns the mode over";
        EXPECT_EQ(face->state().checked, m.on());
        // A mode that starts off goes to on with the click and back to off with this action, so
        // each mode is left as it was found.
        face->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        EXPECT_EQ(m.on(), before) << "so does the toggle action";
        EXPECT_EQ(face->state().checked, before);
        // The button itself is not checkable although its accessible state says so; that state
        // therefore cannot come from Qt's own checked flag and has to follow the mode.
        EXPECT_FALSE(static_cast<QAbstractButton*>(m.button)->isCheckable())
            << "the lamp shows the state, not a pressed look";
    }
}

// A mode button looks exactly as the plain button it was, lamp off and lit.
TEST(ToggleButton, LooksLikeThePlainButtonItIs) {
    // Both buttons get the same style, size and lamp position, so a difference in the pictures can
    // only come from the button's type. The lamp is a child of its button and is deleted with it.
    const auto make = [](TToolbarButton97* button) {
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setAutoRaise(false);
        button->setGeometry(0, 0, 70, 21);
        auto* lamp = new TAMAdvLed(button);
        lamp->move(4, 7);
        return lamp;
    };
    TToolbarButton97 plain(QStringLiteral("Shuffle"), QIcon());
    TToggleButton97 toggle(QStringLiteral("Shuffle"));
    TAMAdvLed* plainLamp = make(&plain);
    TAMAdvLed* toggleLamp = make(&toggle);
    // From here the toggle takes its state from the lamp: only SetLit() is called in the loop, and
    // On() must follow.
    toggle.SetLamp(toggleLamp);
    for (const bool lit : {false, true}) {
        plainLamp->SetLit(lit);
        toggleLamp->SetLit(lit);
        EXPECT_EQ(toggle.On(), lit);
        // grab() renders the widget without showing it, and comparing the images compares their
        // pixels, so a single differing one fails.
        EXPECT_EQ(toggle.grab().toImage(), plain.grab().toImage()) << lit;
    }
}

} // namespace
