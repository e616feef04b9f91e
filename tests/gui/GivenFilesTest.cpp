// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/PlaylistFixture.h"

#include "features/FilterNote.h"

#include <QLabel>

#include <functional>
#include <string>
#include <vector>

namespace {

// Files handed over from outside the window (the command line, a later start, the bus): what
// plays goes on until something new is there to play.
class GivenFiles : public PlaylistFixture {
public:
    // list.m3u names y.wav before x.wav so that playlist order can be told from name order, and
    // empty/ holds a file that is no media, so opening it finds something but adds nothing.
    void SetUp() override {
        PlaylistFixture::SetUp();
        Music = Disk.Path("music/");
        for (const char* name : {"album/1.wav", "album/2.wav", "x.wav", "y.wav", "song.flac"})
            Playable(std::string("music/") + name);
        Disk.File("music/list.m3u", "#EXTM3U\n" + Music + "y.wav\n" + Music + "x.wav\n");
        Disk.File("music/empty/readme.txt", "no media here");
    }
    // Every caption is followed by a space, the last one too, which is why the expected strings
    // end in one.
    std::string Captions() {
        std::string captions;
        for (int i = 0; i < Items().Count(); ++i)
            captions += Items().Item(i)->Caption() + " ";
        return captions;
    }
    bool NoteShown() const {
        return Window->FilterNote() && Window->FilterNote()->Note() != nullptr;
    }

    std::string Music;
};

TEST_F(GivenFiles, WhatPlaysGoesOnUntilSomethingNewIsThereToPlay) {
    // rows, playing and note are the state after the files were handed over; each case starts from
    // entries A and B with A playing.
    struct TCase {
        const char* name;
        std::function<std::vector<std::string>(const std::string& music)> paths;
        std::string rows;
        std::string playing;
        bool note;
    };
    // The cases with nothing to add leave both rows and playback alone. A missing file gives no
    // note, while readme.txt in empty/ gives one, as the filter did refuse it. In the mixed case
    // song.flac comes first but is refused, so x.wav is the first added and plays. A playlist
    // replaces A and B; plain files and folders join them.
    const std::vector<TCase> cases{
        {"nothing", [](const std::string&) { return std::vector<std::string>{}; }, "A B ", "A",
         false},
        {"a type the filter refuses",
         [](const std::string& m) { return std::vector<std::string>{m + "song.flac"}; }, "A B ",
         "A", true},
        {"a missing file",
         [](const std::string& m) { return std::vector<std::string>{m + "gone.wav"}; }, "A B ", "A",
         false},
        {"a folder of nothing playable",
         [](const std::string& m) { return std::vector<std::string>{m + "empty"}; }, "A B ", "A",
         true},
        {"files: the first added plays",
         [](const std::string& m) {
             return std::vector<std::string>{m + "song.flac", m + "x.wav", m + "y.wav"};
         },
         "A B x.wav y.wav ", "x.wav", true},
        {"a folder: its first file plays",
         [](const std::string& m) { return std::vector<std::string>{m + "album"}; },
         "A B 1.wav 2.wav ", "1.wav", false},
        {"a playlist loads as Load PlayList loads it",
         [](const std::string& m) { return std::vector<std::string>{m + "list.m3u"}; },
         "y.wav x.wav ", "y.wav", false},
        {"files after a playlist join it",
         [](const std::string& m) {
             return std::vector<std::string>{m + "list.m3u", m + "album/2.wav"};
         },
         "y.wav x.wav 2.wav ", "y.wav", false},
    };
    for (const TCase& c : cases) {
        // The rows and the note are both put back, since the playlist cases replace the rows and
        // the refusing cases leave a note that would make NoteShown() true in the next one.
        Items().Clear();
        delete Window->FilterNote()->Note();
        AddEntries(2);
        Focus(Items().Item(0));
        Window->PlayClick();
        // A must really be playing beforehand; otherwise the cases that expect "A" afterwards
        // would not show that playback went on.
        ASSERT_EQ(Playing(), "A") << c.name;
        Window->OpenGivenFiles(c.paths(Music));
        Deliver();
        EXPECT_EQ(Captions(), c.rows) << c.name;
        EXPECT_EQ(Playing(), c.playing) << c.name;
        EXPECT_EQ(NoteShown(), c.note) << c.name;
    }
}

TEST_F(GivenFiles, TheCaptionOrderDoesNotChangeWhichAddedEntryPlays) {
    AddEntry("zz", "/music/zz.wav", 3000);
    // Sort1Click toggles, so it is called only when the order is off; a call without the test
    // could switch it off.
    if (!Window->Sort1->isChecked())
        Window->Sort1Click();
    ASSERT_TRUE(Window->Sort1->isChecked());
    // y.wav is named first but sorted after x.wav, so after the add it stands in row 1. Starting
    // the first new row would play x.wav; the entry itself has to be remembered.
    Window->OpenGivenFiles({Music + "y.wav", Music + "x.wav"});
    Deliver();
    EXPECT_EQ(Captions(), "x.wav y.wav zz ");
    EXPECT_EQ(Playing(), "y.wav") << "the first named, wherever the order puts it";
}

} // namespace
