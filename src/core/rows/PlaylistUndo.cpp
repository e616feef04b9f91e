// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rows/PlaylistUndo.h"

#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// What a row costs while a step holds it out of the list: its object and its two texts.
constexpr std::size_t RowBytes = sizeof(TListItem) + 160;

// Holds places rather than row pointers, so it can be kept while the rows themselves are out of
// the list. Focused is -1 when no row has the focus.
struct TSelection {
    TRowRuns Runs;
    int Focused = -1;
};

TSelection SelectionOf(const TListItems& items) {
    TSelection selection;
    selection.Runs = items.SelectedRuns();
    if (const TListItem* focused = items.Focused())
        selection.Focused = focused->Index();
    return selection;
}

// Sets the focus alone, for rows that bring their selection back themselves. A place outside the
// list clears the focus.
void RestoreFocus(TListItems& items, const TSelection& selection) {
    items.SetFocused(selection.Focused >= 0 && selection.Focused < items.Count()
                         ? items.Item(selection.Focused)
                         : nullptr);
}

void Restore(TListItems& items, const TSelection& selection) {
    items.SelectRuns(selection.Runs);
    items.SetFocused(selection.Focused >= 0 && selection.Focused < items.Count()
                         ? items.Item(selection.Focused)
                         : nullptr);
}

// The places of the rows whose serial is past since, as runs; their number goes to found.
TRowRuns RowsSince(const TListItems& items, std::uint64_t since, std::size_t& found) {
    // Runs are inclusive at both ends. With since 10 and serials 3, 11, 12, 5, 14 the result is
    // (1,2), (4,4) and found is 3.
    TRowRuns runs;
    found = 0;
    if (items.Count() == 0)
        return runs;
    std::uint32_t place = 0;
    items.ForEachRow(0, items.Count() - 1, [&](const TListItem& row) {
        if (row.Serial() > since) {
            ++found;
            if (!runs.empty() && runs.back().second + 1 == place)
                runs.back().second = place;
            else
                runs.emplace_back(place, place);
        }
        ++place;
    });
    return runs;
}

} // namespace

// What one step changed: the rows it took (kept here while it is made) or brought (kept here
// while it is taken back), a moved row, a caption, or the caption order switched on; and the
// selection before and after.
class TPlaylistUndo::TStep : public TEditStep {
public:
    // Places stays filled for the whole life of the step, while Kept holds rows only when they are
    // out of the list. Undo and Redo pass the rows back and forth between Kept and the list.
    struct TRows {
        bool Brought = false;
        TRowRuns Places;
        TKeptRows Kept;
    };
    // The row's place is held from before and after the edit, because under caption order a new
    // caption can move the row.
    struct TCaption {
        int Before = 0;
        int After = 0;
        std::string Old;
        std::string New;
    };

    TStep(TPlaylistUndo& undo, QString label) : FUndo(undo), FLabel(std::move(label)) {}

    // Takes the parts back in the reverse of Redo's order, since each place was recorded for the
    // list as it stood at that moment. After a load, for example, the rows it brought are taken
    // out first, and only then do the rows it removed go back to their old places.
    void Undo() override {
        TListItems& items = FUndo.FItems;
        if (FMove)
            items.Move(FMove->second, FMove->first);
        if (FCaption)
            items.Item(FCaption->After)->SetCaption(FCaption->Old);
        if (FSorted) {
            FUndo.FSetSorting(false);
            // Place i receives the row now at FSortBack[i]. The sort type is switched off first,
            // so the old order returns to a list that is no longer sorted.
            items.Reorder(FSortBack);
        }
        // Rows that come back into an empty list, or as the whole selection into a list with
        // none, bring the selection as it was with them.
        const bool carried = FCarries && (items.Count() == 0 || items.SelCount() == 0);
        for (auto rows = FRows.rbegin(); rows != FRows.rend(); ++rows) {
            // Taking the rows out refills Kept, from which Redo can put the same row objects back.
            if (rows->Brought)
                rows->Kept = items.TakeAt(rows->Places);
            else
                items.Put(std::move(rows->Kept));
        }
        if (carried)
            RestoreFocus(items, Before);
        else
            Restore(items, Before);
    }

    void Redo() override {
        TListItems& items = FUndo.FItems;
        for (TRows& rows : FRows) {
            if (rows.Brought)
                items.Put(std::move(rows.Kept));
            else
                rows.Kept = items.TakeAt(rows.Places);
        }
        if (FCaption)
            items.Item(FCaption->Before)->SetCaption(FCaption->New);
        if (FMove)
            items.Move(FMove->first, FMove->second);
        // No order is stored for this direction: switching the caption order on does the sorting
        // again.
        if (FSorted)
            FUndo.FSetSorting(true);
        Restore(items, After);
    }

    QString Label() const override { return FLabel; }
    std::size_t Bytes() const override { return FBytes; }

    // The memory it holds, once it is complete.
    void Count() {
        // TEditHistory adds Bytes() when a step is pushed and subtracts it when the step goes, so
        // the figure is worked out once and must not change afterwards. Brought rows are therefore
        // counted from the start, although Kept is empty until they are taken back.
        FBytes = sizeof(*this) +
                 (Before.Runs.size() + After.Runs.size()) * sizeof(TRowRuns::value_type) +
                 FSortBack.size() * sizeof(int);
        for (const TRows& rows : FRows) {
            std::size_t count = 0;
            for (const auto& [first, last] : rows.Places)
                count += last - first + 1;
            FBytes += count * RowBytes + rows.Places.size() * sizeof(TRowRuns::value_type);
        }
        if (FCaption)
            FBytes += FCaption->Old.capacity() + FCaption->New.capacity();
    }
    // True when nothing was recorded, for example after clearing a list that had no rows; End then
    // pushes no step.
    bool Empty() const { return FRows.empty() && !FMove && !FCaption && !FSorted; }

    TPlaylistUndo& FUndo;
    QString FLabel;
    TSelection Before;
    TSelection After;
    // In the order the edit made the changes; Undo walks them backwards.
    std::vector<TRows> FRows;
    std::optional<std::pair<int, int>> FMove;
    std::optional<TCaption> FCaption;
    bool FSorted = false;
    std::vector<int> FSortBack;
    // The step's one change took every row, or exactly the selected ones: put back, they carry
    // the selection they had.
    bool FCarries = false;
    std::size_t FBytes = 0;
};

// What an edit gathers between Begin and End. Inert marks one begun while another edit or an undo
// was running: it still changes the list but records nothing. SerialBefore, CountBefore and
// Removed let End work out which rows were brought and whether anything else changed the list.
struct TPlaylistUndo::TEdit::TState {
    TKind Kind;
    bool Inert = false;
    bool Ended = false;
    std::uint64_t SerialBefore = 0;
    int CountBefore = 0;
    std::size_t Removed = 0;
    std::unique_ptr<TStep> Step;
};

// Caption edits made through the list are routed to EditCaption from here on, so that they become
// steps too.
TPlaylistUndo::TPlaylistUndo(TListItems& items, TSetSorting setSorting, TLimits limits)
    : FItems(items), FSetSorting(std::move(setSorting)), FHistory(limits.Steps, limits.Bytes),
      FStamp(items.StructureStamp()) {
    FItems.SetCaptionEditor(
        [this](TListItem& row, std::string caption) { EditCaption(row, std::move(caption)); });
}

TPlaylistUndo::~TPlaylistUndo() {
    // The editor holds a pointer to this object, so it must be gone from the list before the
    // object is.
    FItems.SetCaptionEditor({});
    FHistory.Clear();
}

// Tells whether the history may be used or added to now. A stamp other than the one last noted
// means the rows were changed outside a recorded edit, so the places in the steps no longer fit
// and all of them go; the result is still true, with an empty history.
bool TPlaylistUndo::Fresh() {
    if (FBusy)
        return false;
    if (FStamp != FItems.StructureStamp()) {
        FHistory.Clear();
        FStamp = FItems.StructureStamp();
    }
    return true;
}

void TPlaylistUndo::Settled() {
    // The stamp is noted before the signal, as a listener that calls CanUndo would otherwise find
    // it stale and clear the history.
    FStamp = FItems.StructureStamp();
    Q_EMIT OnChange();
}

std::unique_ptr<TPlaylistUndo::TEdit> TPlaylistUndo::Begin(TKind kind) {
    std::unique_ptr<TEdit> edit(new TEdit(*this, kind));
    return edit;
}

TPlaylistUndo::TEdit::TEdit(TPlaylistUndo& undo, TKind kind)
    : FUndo(undo), FState(std::make_unique<TState>()) {
    FState->Kind = kind;
    if (!FUndo.Fresh()) {
        FState->Inert = true;
        // The edit already under way learns that the list was changed by someone else, and its End
        // then clears the history instead of recording a step.
        FUndo.FSpoiled = true;
        return;
    }
    FUndo.FBusy = true;
    // An edit begun during an undo or redo leaves this flag set with no End to reset it, so each
    // recorded edit starts by clearing it.
    FUndo.FSpoiled = false;
    FState->SerialBefore = FUndo.FItems.LastSerial();
    FState->CountBefore = FUndo.FItems.Count();
    FState->Step = std::make_unique<TStep>(FUndo, QString());
    // A delete takes every selected row, so what was selected is what it takes: no pass over a
    // million rows is needed to know it.
    if (kind == TKind::Delete) {
        if (const TListItem* focused = FUndo.FItems.Focused())
            FState->Step->Before.Focused = focused->Index();
    } else {
        FState->Step->Before = SelectionOf(FUndo.FItems);
    }
}

TPlaylistUndo::TEdit::~TEdit() {
    try {
        // Does nothing when End was already called. An error must not leave a destructor, so it is
        // caught here.
        End();
    } catch (...) {
        // Out of memory for the step: the history goes rather than the edit failing.
        FUndo.FHistory.Clear();
        FUndo.FBusy = false;
        FUndo.FStamp = FUndo.FItems.StructureStamp();
    }
}

void TPlaylistUndo::TEdit::TakeAll() {
    if (FState->Inert || FState->Ended) {
        FUndo.FItems.Clear();
        return;
    }
    TStep::TRows rows;
    rows.Kept = FUndo.FItems.TakeAll();
    // Places and size are read before Kept is moved into the step.
    rows.Places = rows.Kept.Places();
    FState->Removed += rows.Kept.Size();
    TStep& step = *FState->Step;
    // Only the first change of an edit can carry the selection; End narrows this further once the
    // whole edit is known.
    step.FCarries = step.FRows.empty();
    if (!rows.Kept.Empty())
        step.FRows.push_back(std::move(rows));
}

void TPlaylistUndo::TEdit::TakeSelected() {
    if (FState->Inert || FState->Ended) {
        FUndo.FItems.DeleteSelected();
        return;
    }
    TStep::TRows rows;
    rows.Kept = FUndo.FItems.TakeSelected();
    rows.Places = rows.Kept.Places();
    FState->Removed += rows.Kept.Size();
    TStep& step = *FState->Step;
    step.FCarries = step.FRows.empty();
    // For a delete the taken rows are the selection, which the constructor left out. Other kinds
    // have it already, and the rows carry it only if they are exactly those selected when the edit
    // began.
    if (FState->Kind == TKind::Delete)
        step.Before.Runs = rows.Places;
    else
        step.FCarries = step.FCarries && step.Before.Runs == rows.Places;
    if (!rows.Kept.Empty())
        step.FRows.push_back(std::move(rows));
}

void TPlaylistUndo::TEdit::Moved(int from, int to) {
    // Only notes a move; the list is not touched here. A move to the same place leaves the step
    // empty.
    if (!FState->Inert && !FState->Ended && from != to)
        FState->Step->FMove = std::make_pair(from, to);
}

void TPlaylistUndo::TEdit::Captioned(int before, int after, std::string old, std::string caption) {
    if (!FState->Inert && !FState->Ended)
        FState->Step->FCaption = TStep::TCaption{before, after, std::move(old), std::move(caption)};
}

void TPlaylistUndo::TEdit::End() {
    if (FState->Ended)
        return;
    // Set before the work starts, so a second call, such as the destructor's, does nothing even if
    // this one throws.
    FState->Ended = true;
    if (FState->Inert)
        return;
    TListItems& items = FUndo.FItems;
    FUndo.FBusy = false;
    std::unique_ptr<TStep> step = std::move(FState->Step);
    // Edits that only rearrange or rename rows must leave their number unchanged.
    const bool reordering = step->FMove || step->FCaption || FState->Kind == TKind::Move ||
                            FState->Kind == TKind::Sorting || FState->Kind == TKind::Caption;
    // The rows the edit brought are those made since it began; any other change of the rows
    // meanwhile (an entry that would not open went) leaves steps that no longer fit.
    const long long expected =
        static_cast<long long>(items.Count()) -
        (static_cast<long long>(FState->CountBefore) - static_cast<long long>(FState->Removed));
    bool fits = !FUndo.FSpoiled && (reordering ? expected == 0 : expected >= 0);
    std::size_t brought = 0;
    if (fits && !reordering && items.LastSerial() != FState->SerialBefore) {
        TStep::TRows rows;
        rows.Brought = true;
        const int first = items.Count() - static_cast<int>(expected);
        bool atEnd = expected > 0;
        if (atEnd)
            items.ForEachRow(first, items.Count() - 1, [&](const TListItem& row) {
                atEnd = atEnd && row.Serial() > FState->SerialBefore;
            });
        // As many rows made as there are more, all at the end: the end alone tells, without a
        // pass over the rest.
        if (atEnd &&
            items.LastSerial() - FState->SerialBefore == static_cast<std::uint64_t>(expected)) {
            rows.Places.emplace_back(static_cast<std::uint32_t>(first),
                                     static_cast<std::uint32_t>(items.Count() - 1));
            brought = static_cast<std::size_t>(expected);
        } else {
            rows.Places = RowsSince(items, FState->SerialBefore, brought);
        }
        // If one old row had also gone in that example, 94 rows would give 4 expected but 5
        // brought, and the step would be refused.
        fits = brought == static_cast<std::size_t>(expected);
        if (brought > 0)
            step->FRows.push_back(std::move(rows));
    } else if (fits && !reordering) {
        // No row was made, so any difference in number came from elsewhere.
        fits = expected == 0;
    }
    FUndo.FSpoiled = false;
    if (!fits) {
        // The older steps go as well, since their places were recorded for a list that has since
        // changed in an unrecorded way.
        FUndo.FHistory.Clear();
        FUndo.Settled();
        return;
    }
    // An edit that changed nothing adds no step, so the steps that can be made again survive.
    if (step->Empty()) {
        FUndo.Settled();
        return;
    }
    // The texts arrive here as variables, which the translation tools cannot collect from tr; the
    // callers mark them with QT_TRANSLATE_NOOP for that reason.
    const auto entries = [](const char* one, const char* many, std::size_t count) {
        return count == 1 ? TPlaylistUndo::tr(one)
                          : TPlaylistUndo::tr(many).arg(static_cast<qulonglong>(count));
    };
    switch (FState->Kind) {
    case TKind::Delete:
        step->FLabel =
            entries(QT_TRANSLATE_NOOP("TPlaylistUndo", "Delete Entry"),
                    QT_TRANSLATE_NOOP("TPlaylistUndo", "Delete %1 Entries"), FState->Removed);
        break;
    case TKind::Clear:
        step->FLabel = TPlaylistUndo::tr("Clear");
        break;
    case TKind::Move:
        step->FLabel = TPlaylistUndo::tr("Move");
        break;
    case TKind::Caption:
        step->FLabel = TPlaylistUndo::tr("Edit Caption");
        break;
    case TKind::Sorting:
        step->FLabel = TPlaylistUndo::tr("Sorting");
        break;
    case TKind::Add:
        step->FLabel = entries(QT_TRANSLATE_NOOP("TPlaylistUndo", "Add Entry"),
                               QT_TRANSLATE_NOOP("TPlaylistUndo", "Add %1 Entries"), brought);
        break;
    case TKind::Drop:
        step->FLabel = entries(QT_TRANSLATE_NOOP("TPlaylistUndo", "Drop Entry"),
                               QT_TRANSLATE_NOOP("TPlaylistUndo", "Drop %1 Entries"), brought);
        break;
    case TKind::Load:
        step->FLabel = TPlaylistUndo::tr("Load PlayList");
        break;
    }
    step->After = SelectionOf(items);
    // A load that took every row and then brought others has two entries in FRows, so it restores
    // the selection by places instead.
    step->FCarries = step->FCarries && step->FRows.size() == 1 && !step->FMove && !step->FCaption &&
                     !step->FSorted;
    // Must follow the last change to the step and come before Push, which reads the size.
    step->Count();
    FUndo.FHistory.Push(std::move(step));
    FUndo.Settled();
}

void TPlaylistUndo::DeleteSelected() {
    // The temporary edit is destroyed at the end of this statement, and its destructor records the
    // step.
    Begin(TKind::Delete)->TakeSelected();
}

void TPlaylistUndo::Clear() {
    Begin(TKind::Clear)->TakeAll();
}

void TPlaylistUndo::SwitchSortingOn(bool alreadyOn) {
    if (alreadyOn) {
        FSetSorting(true);
        return;
    }
    const std::unique_ptr<TEdit> edit = Begin(TKind::Sorting);
    // A copy of the row pointers in their old order, taken before sorting changes it. They serve
    // as keys only and are not followed.
    const std::vector<TListItem*> before = FItems.Rows();
    FSetSorting(true);
    if (edit->FState->Inert)
        return;
    std::unordered_map<const TListItem*, int> placeNow;
    placeNow.reserve(before.size());
    int place = 0;
    for (const TListItem* row : FItems.Rows())
        placeNow.emplace(row, place++);
    if (placeNow.size() != before.size())
        return; // the edit's end finds what else changed
    // Rows C, A, B sorted to A, B, C give 2, 0, 1: the row that was first is now at place 2, and
    // so on.
    TStep& step = *edit->FState->Step;
    step.FSortBack.reserve(before.size());
    for (const TListItem* row : before) {
        const auto found = placeNow.find(row);
        if (found == placeNow.end())
            return;
        step.FSortBack.push_back(found->second);
    }
    // Set last, so that an early return leaves the step empty and a half-filled FSortBack is never
    // used.
    step.FSorted = true;
}

void TPlaylistUndo::EditCaption(TListItem& row, std::string caption) {
    const std::unique_ptr<TEdit> edit = Begin(TKind::Caption);
    const int before = row.Index();
    std::string old = row.Caption();
    // The caption is passed without a move, because the step needs it on the next line. The row's
    // index is read again there, as setting the caption may have moved the row.
    row.SetCaption(caption);
    edit->Captioned(before, row.Index(), std::move(old), std::move(caption));
}

void TPlaylistUndo::Forget() {
    FHistory.Clear();
    Settled();
}

bool TPlaylistUndo::CanUndo() {
    // Fresh comes first, as it may clear steps that no longer fit the list; this is also why
    // asking can change the history.
    return Fresh() && FHistory.CanUndo();
}

bool TPlaylistUndo::CanRedo() {
    return Fresh() && FHistory.CanRedo();
}

QString TPlaylistUndo::UndoText() {
    if (!CanUndo())
        return tr("Undo");
    // CanUndo has just returned true, so NextUndo is not null.
    return tr("Undo %1").arg(FHistory.NextUndo()->Label());
}

QString TPlaylistUndo::RedoText() {
    if (!CanRedo())
        return tr("Redo");
    return tr("Redo %1").arg(FHistory.NextRedo()->Label());
}

void TPlaylistUndo::Undo() {
    if (CanUndo())
        Step(&TEditHistory::Undo);
}

void TPlaylistUndo::Redo() {
    if (CanRedo())
        Step(&TEditHistory::Redo);
}

void TPlaylistUndo::Step(void (TEditHistory::*step)()) {
    // While this is set, an edit begun in response to the step's own changes stays unrecorded, and
    // CanUndo and CanRedo answer false.
    FBusy = true;
    try {
        (FHistory.*step)();
    } catch (...) {
        // Left set, it would make Fresh refuse every later edit, undo and redo.
        FBusy = false;
        Settled();
        throw;
    }
    FBusy = false;
    // The step itself changed the rows, so the new stamp must be noted or the next call of Fresh
    // would clear the history.
    Settled();
}
