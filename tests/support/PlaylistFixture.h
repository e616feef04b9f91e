// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/WindowFixture.h"

#include "core/media/TMediaPlayer.h"
#include "core/rows/TListItems.h"
#include "fileviews/FileListView.h"
#include "platform/widgets/TTrayIcon.h"

#include <QTimer>

// A window whose playlist holds entries the fake device knows. The window's own timer is
// stopped: the test makes each tick happen, so counts of ticks are exact.
class PlaylistFixture : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        CreateWindow();
        Window->Timer->stop();
    }

    // Appends an entry; a length makes its file open, without one the file is missing.
    TListItem* AddEntry(const std::string& caption, const std::string& path, int length = -1) {
        if (length >= 0)
            Media.Lengths[path] = length;
        TListItem* row = Items().Add();
        row->SetCaption(caption);
        row->SetSubItems({path});
        return row;
    }
    // Entries "A", "B", ... with paths "/music/a.wav", ..., each `length` long.
    void AddEntries(int count, int length = 3000) {
        for (int i = 0; i < count; ++i) {
            const char letter = static_cast<char>('a' + i);
            AddEntry(std::string(1, static_cast<char>(letter - 'a' + 'A')),
                     std::string("/music/") + letter + ".wav", length);
        }
    }
    TListItems& Items() { return *Window->FileList->Items(); }
    void Focus(TListItem* row) { Items().SetFocused(row); }
    void Deliver() { TFakeMediaDevice::DeliverNotices(); }
    // One timer tick after ms of playing.
    void Tick(int ms = 200) {
        Media.Advance(ms);
        Window->TimerTimer(Window->Timer);
    }
    // Plays the open entry to its end and lets the end notice do its work.
    void PlayToEnd() {
        Media.Advance(Media.Length());
        Deliver();
    }
    // The caption of the entry that is playing, or "" when nothing plays.
    std::string Playing() {
        if (Media.Mode() != mpPlaying)
            return "";
        for (int i = 0; i < Items().Count(); ++i)
            if (Items().Item(i)->SubItem(0) == Media.OpenPath())
                return Items().Item(i)->Caption();
        return "";
    }
    // The captions of the selected rows, in order.
    std::string Selected() {
        std::string rows;
        for (int i = 0; i < Items().Count(); ++i)
            if (Items().Item(i)->Selected())
                rows += Items().Item(i)->Caption();
        return rows;
    }
    QString Caption() const { return Window->windowTitle(); }
    QString ToolTip() const { return Window->TrayIcon->ToolTip(); }
};
