// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/PlaylistFixture.h"

#include "core/rules/FileTypeFilter.h"
#include "features/FilterNote.h"
#include "fileviews/FileList.h"
#include "platform/widgets/Tdirtree.h"
#include "platform/widgets/ToolbarButton97.h"
#include "storage/FileTypeBox.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

// A fresh config folder and a tree of 3 WAV and 2 FLAC files: the built-in filter takes the WAV
// files only, and the note names what it left out.
class FilterNote : public PlaylistFixture {
public:
    // The folder is laid out so that the ways of adding files give different counts: music/ itself
    // holds one.wav, three.wav and b.FLAC, while disc/ holds two.wav and a.flac. The upper-case
    // b.FLAC also checks that letter case does not matter to the filter or to the count.
    void SetUp() override {
        PlaylistFixture::SetUp();
        Music = Disk.Path("music/");
        for (const char* name : {"one.wav", "disc/two.wav", "disc/a.flac", "three.wav", "b.FLAC"})
            Playable(std::string("music/") + name);
    }
    void AddTreeThroughTheBrowser() {
        Window->dirtree1->SetDirectory(Music);
        Window->AddFiles->click();
    }
    // An empty string stands for both "no TFilterNote object" and "object there but no note
    // showing", so comparing with "" is how the tests ask that no note is up.
    QString NoteText() const {
        const TFilterNote* note = Window->FilterNote();
        return note && note->Note() ? note->Text()->text() : QString();
    }
    // Reads the dialog's list box, not the window's filter, so it shows what the dialog holds at
    // that moment, even before it is closed.
    QStringList Listed() const {
        QStringList listed;
        for (int i = 0; i < Window->FileTypeBox->TypeListBox->count(); ++i)
            listed << Window->FileTypeBox->TypeListBox->item(i)->text();
        return listed;
    }

    // Ends in a slash, so tests append names to it directly.
    std::string Music;
};

TEST_F(FilterNote, TheLeftOutTypesAreNamedAndItsButtonAddsThemThroughTheDialog) {
    AddTreeThroughTheBrowser();
    EXPECT_EQ(Items().Count(), 3);
    // a.flac and b.FLAC are counted together under the lower-case "flac"; by-case counting would
    // give two groups of one.
    EXPECT_EQ(NoteText().toStdString(), "2 files were left out by the file-type filter (flac 2).");
    ASSERT_NE(Window->FilterNote()->AddButton(), nullptr);
    EXPECT_TRUE(Window->FilterNote()->AddButton()->isEnabled());
    EXPECT_EQ(Window->FilterNote()->AddButton()->text(), "Add these types...");

    // Filled inside the modal handler and read after it, because the handler runs within the click
    // on AddButton.
    QStringList offered;
    Dialogs.OnModal = [&](QDialog&) {
        TFileTypeBox& box = *Window->FileTypeBox;
        EXPECT_TRUE(box.OfferPanel->isVisible());
        EXPECT_TRUE(box.OfferLabel->text().contains(u"flac"));
        // The offer panel names the type, yet the list must not hold it until OfferAdd is clicked.
        EXPECT_FALSE(Listed().contains(u"flac")) << "nothing is added before the click";
        box.OfferAdd->click();
        offered = Listed();
    };
    Window->FilterNote()->AddButton()->click();
    EXPECT_EQ(Dialogs.ModalCount, 1);
    EXPECT_EQ(offered.count(u"flac"), 1);
    EXPECT_EQ(Window->FilterNote()->Note(), nullptr) << "the note goes with its button";
    // The list now holds "flac" and the file ends in "FLAC", so this passes only if the match
    // ignores case.
    EXPECT_TRUE(Window->Accepts(Music + "b.FLAC"));

    // Emptied so that the second count starts from zero: 3 WAV plus 2 FLAC files make the 5
    // expected below.
    Items().Clear();
    AddTreeThroughTheBrowser();
    EXPECT_EQ(Items().Count(), 5);
    EXPECT_EQ(NoteText(), QString()) << "nothing was left out this time";
}

TEST_F(FilterNote, ClosingTheDialogWithoutAddChangesNothing) {
    AddTreeThroughTheBrowser();
    ASSERT_NE(Window->FilterNote()->AddButton(), nullptr);
    // A handler that does nothing is a dialog opened and closed again with no button used.
    Dialogs.OnModal = [](QDialog&) {};
    Window->FilterNote()->AddButton()->click();
    EXPECT_FALSE(Window->Accepts(Music + "b.FLAC"));
    EXPECT_TRUE(Window->FileTypeBox->OfferedTypes().empty()) << "a close drops the offer";
    // Replaced before the dialog is opened again, this time from the menu instead of the note: an
    // offer belongs to the one showing it was made for.
    Dialogs.OnModal = [&](QDialog&) {
        EXPECT_FALSE(Window->FileTypeBox->OfferPanel->isVisible())
            << "the next show offers nothing";
    };
    Window->FileTypes1->trigger();
    EXPECT_FALSE(Window->Accepts(Music + "b.FLAC"));
}

// Every way files arrive names what the filter refused, each on its own; a way that refused
// nothing shows no note.
TEST_F(FilterNote, EveryWayInNamesWhatTheFilterLeftOut) {
    // One way in per case; text is the exact note expected, with "" for no note at all.
    struct TCase {
        const char* name;
        std::function<void()> add;
        const char* text;
    };
    // The counts follow from what each way reaches. The tree's button goes into disc/ and meets
    // both FLAC files; the folder's button stays in music/ and meets b.FLAC alone; the drop meets
    // a.flac inside disc/; the files handed over are b.FLAC itself and a.flac through disc/.
    const std::vector<TCase> cases{
        {"the tree's button", [this] { AddTreeThroughTheBrowser(); },
         "2 files were left out by the file-type filter (flac 2)."},
        {"all files of the folder",
         [this] {
             Window->dirtree1->SetDirectory(Music);
             Window->ToolbarButton973->click();
         },
         "1 file was left out by the file-type filter (flac 1)."},
        {"a drop",
         [this] {
             Window->FileListFileDrop({Music + "disc", Music + "one.wav"}, 0, 0);
         },
         "1 file was left out by the file-type filter (flac 1)."},
        {"files handed over",
         [this] {
             Window->OpenGivenFiles({Music + "b.FLAC", Music + "disc"});
         },
         "2 files were left out by the file-type filter (flac 2)."},
        {"nothing refused", [this] { Window->OpenGivenFiles({Music + "one.wav"}); }, ""},
    };
    for (const TCase& c : cases) {
        // Without this a note left by the case before could satisfy the check, and the last case,
        // which expects none, would see the old text. Deleting a null pointer is harmless, so the
        // first round needs no test.
        delete Window->FilterNote()->Note();
        c.add();
        EXPECT_EQ(NoteText().toStdString(), c.text) << c.name;
        Items().Clear();
    }
}

TEST_F(FilterNote, TheSystemsTypesAreShownForConfirmationFirst) {
    // The fixture's window goes first, so that the one made by CreateWindow() starts out with the
    // replaced PlayableExtensions.
    Window.reset();
    PlayableExtensions = [] { return std::vector<std::string>{"flac", "wav", "ogg"}; };
    CreateWindow();
    // Used up in order: the first click on AddSystemTypes is answered No, the second Yes. Both
    // happen in a single showing of the dialog.
    Dialogs.Answers = {TMsgResult::No, TMsgResult::Yes};
    QStringList afterNo;
    QStringList afterYes;
    Dialogs.OnModal = [&](QDialog&) {
        Window->FileTypeBox->AddSystemTypes->click();
        afterNo = Listed();
        Window->FileTypeBox->AddSystemTypes->click();
        afterYes = Listed();
    };
    Window->FileTypes1->trigger();
    // An assertion rather than an expectation, since Boxes[0] is indexed right after it.
    ASSERT_EQ(Dialogs.Boxes.size(), 2u);
    // The system gives flac, wav, ogg; wav is dropped because the list has it, and the other two
    // keep their order.
    EXPECT_TRUE(Dialogs.Boxes[0].Text.contains(u"flac, ogg"))
        << Dialogs.Boxes[0].Text.toStdString();
    EXPECT_FALSE(Dialogs.Boxes[0].Text.contains(u"wav")) << "the list holds it already";
    EXPECT_EQ(afterNo.count(u"flac"), 0) << "No adds nothing";
    EXPECT_EQ(afterYes.count(u"flac"), 1);
    EXPECT_EQ(afterYes.count(u"ogg"), 1);
    // No such file is made here, so Accepts has to decide by the name alone.
    EXPECT_TRUE(Window->Accepts("/m/x.ogg"));
}

} // namespace
