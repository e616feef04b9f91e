// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/rules/ShuffleDraw.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the choice of the next or previous entry reads of the playlist: its length, the focused
// row and which rows are selected. Rows are indexes; -1 means none.
class TPlaylistState {
public:
    virtual ~TPlaylistState() = default;
    virtual int Count() const = 0;
    virtual int Focused() const = 0;
    // The lowest selected row, or -1.
    virtual int FirstSelected() const = 0;
    // The lowest selected row above row, or -1.
    virtual int NextSelected(int row) const = 0;
    virtual bool Selected(int row) const = 0;
    // How many rows are selected. By default counted through NextSelected.
    virtual int SelCount() const;
    // The selected row of rank k (0 = the lowest), k in 0 .. SelCount() - 1. By default found
    // through NextSelected.
    virtual int NthSelected(int k) const;
};

// The modes the choice depends on.
struct TSequenceModes {
    bool Shuffle = false;
    bool Loop = false;
};

// What Next or Previous does to the playlist, applied in this order: every row selected (a new
// shuffle cycle), the selection changes one after the other, the focus, and then the row that
// plays. The window applies it; nothing here touches a widget.
struct TSequenceStep {
    struct TSelect {
        int Row;
        bool Selected;
        bool operator==(const TSelect&) const = default;
    };
    bool SelectAll = false;
    std::vector<TSelect> Changes;
    // Whether the focus moves, and where to (-1: no row is focused).
    bool MoveFocus = false;
    int Focus = -1;
    // The row to start, or -1 when nothing starts.
    int Play = -1;
};

// Next: in order, the row after the focused one (row 0 when nothing is selected), wrapping to
// row 0 with loop on and ending with nothing focused with loop off; shuffled, a row drawn among
// the selected ones (those still to play), with a new cycle of every row when none is left and
// loop is on. draw is only used in shuffle.
TSequenceStep NextStep(const TPlaylistState& list, TSequenceModes modes, TShuffleDraw& draw);
// Previous: in order, the row before the focused one, wrapping to the last whatever loop says;
// shuffled there is no history, so another row of the cycle is drawn, and none once it is over.
TSequenceStep PrevStep(const TPlaylistState& list, TSequenceModes modes, TShuffleDraw& draw);

// Whether an entry's preview time is up after ticks of 200 ms of playing, for the length text
// of the preview box; an emptied text counts as the default "5". A text that is no number
// raises EConvertError.
inline constexpr const char* DefaultPreviewLength = "5";
bool PreviewOver(const std::string& lengthText, int ticks);

// The preview length an entry of length ms gets when it opens: a length that is not shorter
// than the entry, or of a second or less, becomes one second. nullopt keeps the text as it is.
std::optional<std::string> PreviewLengthFor(const std::string& lengthText, int length);
