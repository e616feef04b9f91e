// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rules/SequencingRules.h"

#include "core/text/Convert.h"

namespace {

// The lowest selected row once row has been unselected and added has been selected.
int FirstSelectedAfter(const TPlaylistState& list, int unselected, int added) {
    int first = list.FirstSelected();
    if (first == unselected)
        first = list.NextSelected(unselected);
    return first < 0 || added < first ? added : first;
}

// The focused row becomes one drawn among the selected ones, which counts it as played.
TSequenceStep DrawUnplayed(const TPlaylistState& list, TShuffleDraw& draw, bool allSelected) {
    TSequenceStep step;
    step.SelectAll = allSelected;
    const int row =
        allSelected ? draw.Pick(list.Count()) : list.NthSelected(draw.Pick(list.SelCount()));
    step.MoveFocus = true;
    step.Focus = row;
    step.Changes.push_back({row, false});
    step.Play = row;
    return step;
}

} // namespace

int TPlaylistState::SelCount() const {
    int count = 0;
    for (int row = FirstSelected(); row >= 0; row = NextSelected(row))
        ++count;
    return count;
}

int TPlaylistState::NthSelected(int k) const {
    int row = FirstSelected();
    for (; row >= 0 && k > 0; --k)
        row = NextSelected(row);
    return row;
}

TSequenceStep NextStep(const TPlaylistState& list, TSequenceModes modes, TShuffleDraw& draw) {
    const int count = list.Count();
    if (count == 0)
        return {};
    const int firstSelected = list.FirstSelected();
    if (modes.Shuffle) {
        if (firstSelected < 0 && !modes.Loop)
            return {};
        return DrawUnplayed(list, draw, firstSelected < 0);
    }
    TSequenceStep step;
    step.MoveFocus = true;
    if (firstSelected < 0) {
        step.Focus = 0;
        step.Changes.push_back({0, true});
        step.Play = 0;
        return step;
    }
    const int focused = list.Focused() >= 0 ? list.Focused() : 0;
    step.Changes.push_back({focused, false});
    int next = focused + 1;
    if (next == count) {
        step.Focus = -1;
        if (!modes.Loop)
            return step;
        next = 0;
    }
    step.Changes.push_back({next, true});
    step.Focus = next;
    step.Play = FirstSelectedAfter(list, focused, next);
    return step;
}

TSequenceStep PrevStep(const TPlaylistState& list, TSequenceModes modes, TShuffleDraw& draw) {
    const int count = list.Count();
    if (modes.Shuffle) {
        if (count == 0 || list.FirstSelected() < 0)
            return {};
        return DrawUnplayed(list, draw, false);
    }
    if (count == 0)
        return {};
    TSequenceStep step;
    step.MoveFocus = true;
    const bool noneSelected = list.FirstSelected() < 0;
    // With nothing selected the walk starts from row 0, selected and focused for the moment.
    const int focused = noneSelected ? 0 : (list.Focused() >= 0 ? list.Focused() : 0);
    if (noneSelected)
        step.Changes.push_back({0, true});
    step.Changes.push_back({focused, false});
    const int previous = focused == 0 ? count - 1 : focused - 1;
    step.Changes.push_back({previous, true});
    step.Focus = previous;
    step.Play = noneSelected ? previous : FirstSelectedAfter(list, focused, previous);
    return step;
}

bool PreviewOver(const std::string& lengthText, int ticks) {
    const int seconds =
        StrToInt(lengthText.empty() ? std::string(DefaultPreviewLength) : lengthText);
    // In 64 bits: a length of more than 429 million seconds must not wrap into a short one.
    return std::int64_t{seconds} * 5 < ticks;
}

std::optional<std::string> PreviewLengthFor(const std::string& lengthText, int length) {
    const int seconds = StrToInt(lengthText);
    if (seconds <= 1 || seconds >= length)
        return std::string("1");
    return std::nullopt;
}
