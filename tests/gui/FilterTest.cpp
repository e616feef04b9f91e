// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/WindowFixture.h"

#include "core/fs/FileIo.h"
#include "core/rules/FileTypeFilter.h"
#include "fileviews/FileList.h"
#include "storage/FileTypeBox.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// Texts in row order, so a comparison with an expected list checks the order as well as the
// contents.
QStringList Shown(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

// The built-in entries as QStrings, to be compared directly with what Shown() reads from the list
// box.
QStringList BuiltIns() {
    QStringList items;
    for (const std::string& entry : BuiltInFilterList())
        items << QString::fromStdString(entry);
    return items;
}

} // namespace

using Filter = WindowFixture;

// The list lives in memory from the start but reaches the disk at exit; a start alone must leave
// the config folder without a filter file.
TEST_F(Filter, AFirstStartUsesTheBuiltInListAndExitWritesIt) {
    TKestrova& window = CreateWindow();
    EXPECT_EQ(*window.FilterList, BuiltInFilterList());
    // ReadFileIfExists gives nullopt for a missing file, which keeps it apart from one that is
    // there but empty.
    EXPECT_EQ(ReadFileIfExists(ConfigFile(FilterFileName)), std::nullopt) << "written only at exit";
    window.Exit2->trigger();
    EXPECT_EQ(ReadFileIfExists(ConfigFile(FilterFileName)),
              std::optional<std::string>(FilterFileText(BuiltInFilterList())));
}

// Three stored contents, each read by a window created anew. The line to keep is between a file
// with empty lines, which is a list that matches nothing here, and a file with no bytes, which
// counts as no list.
TEST_F(Filter, AStoredListIsUsedAsItStandsAndOnlyEmptyLinesBlockEverything) {
    // No window has run yet to make the config folder, so the test makes it before writing into
    // it.
    QDir().mkpath(QString::fromStdString(ConfigPath()));
    // One line ends in CR LF and the other in LF; both endings are cut off and the last one adds
    // no further entry. "FLAC" keeps its capitals in the list and still accepts a.flac.
    ReplaceFile(ConfigFile(FilterFileName), "ogg\r\nFLAC\n");
    EXPECT_EQ(*CreateWindow().FilterList, (std::vector<std::string>{"ogg", "FLAC"}));
    EXPECT_TRUE(Window->Accepts("/music/a.flac"));
    EXPECT_FALSE(Window->Accepts("/music/a.mp3"));

    // Two line ends give two empty entries. The list is therefore not empty, the built-ins do not
    // step in, and a.mp3 is refused.
    ReplaceFile(ConfigFile(FilterFileName), "\r\n\r\n");
    EXPECT_EQ(*CreateWindow().FilterList, (std::vector<std::string>{"", ""}));
    EXPECT_FALSE(Window->Accepts("/music/a.mp3"));

    // Zero bytes give zero entries, and that is the case in which the built-ins are used.
    ReplaceFile(ConfigFile(FilterFileName), "");
    EXPECT_EQ(*CreateWindow().FilterList, BuiltInFilterList());
}

TEST_F(Filter, AFilterFileThatCannotBeOpenedStopsTheStartUpWithItsError) {
    // mkpath creates a directory under the filter file's own name, so opening it as a file fails
    // whatever the user's rights are.
    QDir().mkpath(QString::fromStdString(ConfigFile(FilterFileName))); // a folder in its place
    // Run with and without a notification area, because the failed start-up ends differently:
    // hidden with one, visible without. Tray has to be set before CreateWindow().
    for (const bool tray : {true, false}) {
        // Cleared in each round, so that the count of one below belongs to this window's start-up.
        Dialogs.Boxes.clear();
        Tray = tray;
        TKestrova& window = CreateWindow();
        ASSERT_EQ(Dialogs.Boxes.size(), 1u);
        EXPECT_EQ(Dialogs.Boxes[0].Text.toStdString(),
                  "Cannot open file " + ConfigFile(FilterFileName) + ".");
        EXPECT_EQ(Dialogs.Boxes[0].Caption, "Kestrova");
        // The rest of the creation handler is skipped; without a notification area to bring
        // it back from, the window is shown all the same.
        EXPECT_EQ(window.isVisible(), !tray) << tray;
        EXPECT_TRUE(window.FilterOn) << "what was applied before stays";
    }
}

// An exit that cannot save must ask before it loses anything. The test gives no answer of its own,
// so the box takes its default and the window has to be as usable as before.
TEST_F(Filter, AFailedWriteAtExitIsReportedAndTheWindowStays) {
    TKestrova& window = CreateWindow();
    // The config folder's place is taken by a file, so nothing can be created in it.
    ReplaceFile(ConfigPath(), "in the way");
    window.Exit1->trigger();
    // The session's own box comes first; the close's error is the one that offers to end.
    ASSERT_EQ(Dialogs.Boxes.size(), 2u);
    // The second box carries the write error together with the question, so declining it is what
    // keeps the window open.
    EXPECT_EQ(Dialogs.Boxes[1].Text.toStdString(),
              "Cannot create file " + ConfigFile(FilterFileName) + ".\n\nExit without saving?");
    EXPECT_TRUE(window.isVisible()) << "the box's default, No, keeps it";
    EXPECT_NE(window.FilterList, nullptr);
    // The file in the folder's place must still hold its own text: the failed save neither
    // replaced nor removed it.
    EXPECT_EQ(ReadFileIfExists(ConfigPath()), std::optional<std::string>("in the way"));
}

// Opening the dialog is enough to change an empty list: it is shown as the built-ins, and closing
// writes what is shown back into FilterList.
TEST_F(Filter, TheDialogShowsTheBuiltInsForAnEmptyListAndHandsItsListBackOnClose) {
    TKestrova& window = CreateWindow();
    // Empties the live list in memory, as if the user had removed the entries earlier in the
    // session.
    window.FilterList->clear();
    QStringList seen;
    // The list box is read while the dialog is up; FilterList is checked after the close, so the
    // two checks cover the way in and the way back.
    Dialogs.OnModal = [&](QDialog&) { seen = Shown(window.FileTypeBox->TypeListBox); };
    window.FileTypes1->trigger();
    EXPECT_EQ(seen, BuiltIns());
    EXPECT_EQ(*window.FilterList, BuiltInFilterList());
    EXPECT_EQ(window.FileTypeBox->windowTitle(), "File Type Filter");
    EXPECT_EQ(window.FileTypeBox->size(), QSize(245, 349));
}

TEST_F(Filter, RemovingEveryEntryBlocksEveryFileAndAddingTakesTheTextAsItStands) {
    TKestrova& window = CreateWindow();
    Dialogs.OnModal = [&](QDialog&) {
        TFileTypeBox& box = *window.FileTypeBox;
        // The row has to be chosen again on every turn, because a removal leaves nothing selected.
        // With setCurrentRow outside the loop, Button2 would remove one entry and the loop would
        // not end.
        while (box.TypeListBox->count() > 0) {
            box.TypeListBox->setCurrentRow(0);
            box.Button2->click();
        }
        box.Button2->click(); // nothing selected: nothing happens
    };
    // Another menu item for the same dialog; the second half of the test goes through FileTypes1.
    window.FIleTypeFilter1->trigger();
    // An emptied list comes back empty and refuses files in this session. The built-ins return
    // only when the dialog is next opened, as the second half shows.
    EXPECT_TRUE(window.FilterList->empty());
    EXPECT_FALSE(window.Accepts("/music/a.mp3"));

    Dialogs.OnModal = [&](QDialog&) {
        TFileTypeBox& box = *window.FileTypeBox;
        EXPECT_EQ(Shown(box.TypeListBox), BuiltIns()) << "an empty list opens as the built-ins";
        box.Button3->click();
        // The text starts with a space, so its dot is not the first character and is kept, as are
        // the space and the capital. Compare ".flac" in
        // AddingDropsALeadingDotAndEnterInTheBoxAdds, which loses its dot.
        box.FileTypeEdit->setText(" .Ogg");
        box.Button1->click();
        EXPECT_TRUE(box.FileTypeEdit->text().isEmpty());
    };
    window.FileTypes1->trigger();
    // New entries go to the end of the list, which is why back() finds this one.
    EXPECT_EQ(window.FilterList->back(), " .Ogg");
    EXPECT_EQ(window.FilterList->size(), 18u);
}

// If the selection moved on to the neighbouring row after a removal, a double click on the button
// would take two entries. The expected list is the built-ins less their first entry only.
TEST_F(Filter, RemovingLeavesNothingSelectedSoASecondClickRemovesNothing) {
    TKestrova& window = CreateWindow();
    Dialogs.OnModal = [&](QDialog&) {
        TFileTypeBox& box = *window.FileTypeBox;
        box.TypeListBox->setCurrentRow(0);
        box.Button2->click();
        EXPECT_TRUE(box.TypeListBox->selectedItems().isEmpty());
        box.Button2->click();
    };
    window.FileTypes1->trigger();
    std::vector<std::string> expected = BuiltInFilterList();
    expected.erase(expected.begin());
    EXPECT_EQ(*window.FilterList, expected) << "only the chosen entry went";
}

// Two ways to add in one showing: the button with a dotted text, then the Return key with a plain
// one. The entries are appended in that order.
TEST_F(Filter, AddingDropsALeadingDotAndEnterInTheBoxAdds) {
    TKestrova& window = CreateWindow();
    Dialogs.OnModal = [&](QDialog&) {
        TFileTypeBox& box = *window.FileTypeBox;
        box.FileTypeEdit->setText(QStringLiteral(".flac"));
        box.Button1->click();
        box.FileTypeEdit->setFocus();
        QTest::keyClicks(box.FileTypeEdit, "ogg");
        // Button1 is not clicked for this entry, so the edit box can only be empty afterwards if
        // Return did the adding.
        QTest::keyClick(box.FileTypeEdit, Qt::Key_Return);
        EXPECT_TRUE(box.FileTypeEdit->text().isEmpty());
    };
    window.FileTypes1->trigger();
    // Guards end()[-2] below, which needs two entries at least.
    ASSERT_GE(window.FilterList->size(), 2u);
    // ".flac" was added first and "ogg" second, so they are the last but one and the last.
    EXPECT_EQ(window.FilterList->end()[-2], "flac");
    EXPECT_EQ(window.FilterList->back(), "ogg");
    EXPECT_TRUE(window.Accepts("/music/a.FLAC"));
}

TEST_F(Filter, EntriesTheUserDidNotTouchKeepTheirExactBytes) {
    TKestrova& window = CreateWindow();
    // Neither "\xE9" before a "p" nor "\xFF\xFE" is valid UTF-8. A plain trip through QString and
    // back would turn such bytes into replacement characters, so untouched entries must come back
    // from the stored bytes, not from the shown text.
    const std::vector<std::string> stored{"wav", "m\xE9p", "\xFF\xFE"};
    *window.FilterList = stored;
    // Opened and closed with no edit, which still runs the hand-back on close.
    Dialogs.OnModal = [](QDialog&) {};
    window.FileTypes1->trigger();
    EXPECT_EQ(*window.FilterList, stored);
}

TEST_F(Filter, TheCheckBoxSwitchesFilteringAtOnceAndDisablesBothPanels) {
    TKestrova& window = CreateWindow();
    Dialogs.OnModal = [&](QDialog&) {
        TFileTypeBox& box = *window.FileTypeBox;
        // The switch is checked while the dialog is still open: unlike the list, which is handed
        // back on close, FilterOn changes with the click.
        box.CheckBox->click();
        EXPECT_FALSE(window.FilterOn);
        EXPECT_FALSE(box.Panel1->isEnabled());
        EXPECT_FALSE(box.Panel2->isEnabled());
    };
    window.FileTypes1->trigger();
    // With the filter off even a type the list does not hold is accepted.
    EXPECT_TRUE(window.Accepts("/music/readme.txt"));

    // The second showing must take its state from the window, with the box unchecked and the
    // panels disabled, before the click turns filtering on again.
    Dialogs.OnModal = [&](QDialog&) {
        TFileTypeBox& box = *window.FileTypeBox;
        EXPECT_FALSE(box.CheckBox->isChecked()) << "the box opens showing the switch";
        EXPECT_FALSE(box.Panel1->isEnabled());
        box.CheckBox->click();
        EXPECT_TRUE(window.FilterOn);
        EXPECT_TRUE(box.Panel2->isEnabled());
    };
    window.FileTypes1->trigger();
}

// One filter serves the window, its dialog, the playlist and the browser's pane: what the dialog
// changes, both views go by at their next add.
TEST_F(Filter, TheDialogAndBothViewsShareTheWindowsOneFilter) {
    TKestrova& window = CreateWindow();
    // The addresses are compared, not the values: equal copies would pass a value check now and
    // drift apart at the next change.
    EXPECT_EQ(&window.FilterOn, &window.FileTypeFilter.On);
    EXPECT_EQ(&window.FilterList, &window.FileTypeFilter.List);
    QTemporaryDir music;
    ASSERT_TRUE(music.isValid());
    const std::string song = music.path().toStdString() + "/song.ogg";
    // A name with no extension has nothing to match in the list, so it stays refused until
    // filtering is switched off.
    const std::string readme = music.path().toStdString() + "/readme";
    ReplaceFile(song, "x");
    ReplaceFile(readme, "x");
    // AddFile returns null for a refused file, and the row otherwise. Both views are asked before
    // and after each change of the filter.
    EXPECT_EQ(window.FileList->AddFile(song), nullptr) << "not among the built-ins";
    EXPECT_EQ(window.ExpList->AddFile(song), nullptr);

    Dialogs.OnModal = [&](QDialog&) {
        window.FileTypeBox->FileTypeEdit->setText(QStringLiteral("ogg"));
        window.FileTypeBox->Button1->click();
    };
    window.FileTypes1->trigger();
    EXPECT_NE(window.FileList->AddFile(song), nullptr);
    EXPECT_NE(window.ExpList->AddFile(song), nullptr);
    // Adding "ogg" lets song.ogg in and nothing else; the name without an extension is still
    // refused.
    EXPECT_EQ(window.FileList->AddFile(readme), nullptr);

    // Closing this showing hands the list back too, but with On false both views take the file
    // without regard to it.
    Dialogs.OnModal = [&](QDialog&) { window.FileTypeBox->CheckBox->click(); };
    window.FileTypes1->trigger();
    EXPECT_FALSE(window.FileTypeFilter.On);
    EXPECT_NE(window.FileList->AddFile(readme), nullptr);
    EXPECT_NE(window.ExpList->AddFile(readme), nullptr);
}

TEST_F(Filter, ResetAnsweredNoChangesNothingAndYesDeletesBothFilesForGood) {
    TKestrova& window = CreateWindow();
    // Puts a filter file on disk first, so that No has something to leave alone and Yes something
    // to delete.
    window.SaveConfig();
    ReplaceFile(ConfigFile(SettingsFileName), "settings\r\n");

    Dialogs.Answers = {TMsgResult::No};
    window.ResetKestrova1->trigger();
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Caption, "Confirmation");
    EXPECT_EQ(Dialogs.Boxes[0].Text, "Do you really want to reset Kestrova?\n\nNOTE: You will have "
                                     "to Restart Kestrova after this operation!");
    EXPECT_EQ(Dialogs.Boxes[0].Buttons, TMsgButtons::YesNoDefaultNo) << "a destructive question";
    EXPECT_NE(ReadFileIfExists(ConfigFile(FilterFileName)), std::nullopt);

    // The answers are set again for the second question, which is the same box opened anew.
    Dialogs.Answers = {TMsgResult::Yes};
    window.ResetKestrova1->trigger();
    EXPECT_EQ(ReadFileIfExists(ConfigFile(SettingsFileName)), std::nullopt);
    EXPECT_EQ(ReadFileIfExists(ConfigFile(FilterFileName)), std::nullopt);
    window.close(); // whatever closes the window now, nothing is written back
    // Closing and destroying the window are both run before the last check. If either saved as a
    // normal exit does, the deleted filter file would be back.
    Window.reset();
    EXPECT_EQ(ReadFileIfExists(ConfigFile(FilterFileName)), std::nullopt);
}
