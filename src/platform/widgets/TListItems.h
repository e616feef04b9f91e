#pragma once

#include <QAbstractTableModel>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <type_traits>
#include <vector>

class TListItems;

// One row of a list view. The object stays the same for as long as the row exists, so callers
// may hold it across inserts, moves and deletions of other rows (never across its own deletion).
// Texts are bytes, kept as they were given and shown as UTF-8.
class TListItem {
public:
    const std::string& Caption() const { return FCaption; }
    void SetCaption(std::string caption);

    const std::vector<std::string>& SubItems() const { return FSubItems; }
    // The sub-item at index, or an empty text when the row has fewer.
    const std::string& SubItem(std::size_t index) const;
    void SetSubItems(std::vector<std::string> subItems);

    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int imageIndex);

    // A slot for the caller; the list never reads it.
    void* Data = nullptr;

    bool Selected() const { return FSelected; }
    void SetSelected(bool selected);

    bool Focused() const;
    // Focusing moves the focus here and leaves the selection as it is.
    void SetFocused(bool focused);

    int Index() const { return FIndex; }
    TListItems* Owner() const { return FOwner; }
    // A number no other row of this list has had, 1 upwards; it stays with the row as it moves.
    std::uint64_t Serial() const { return FSerial; }

private:
    friend class TListItems;
    explicit TListItem(TListItems* owner) : FOwner(owner) {}

    TListItems* FOwner;
    int FIndex = 0;
    std::uint64_t FSerial = 0;
    bool FSelected = false;
    int FImageIndex = -1;
    std::string FCaption;
    std::vector<std::string> FSubItems;
};

// The rows of a list view, with at most one focused row and any number of selected rows, kept
// apart: focusing never selects. It is also the item model the views draw from. GUI thread only.
class TListItems : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Roles { SelectedRole = Qt::UserRole + 1, FocusedRole };

    explicit TListItems(QObject* parent = nullptr);
    ~TListItems() override;

    int Count() const { return static_cast<int>(FItems.size()); }
    // The row at index; index must be in 0 .. Count() - 1.
    TListItem* Item(int index) const { return FItems[static_cast<std::size_t>(index)].get(); }

    TListItem* Add();
    // Inserts a row before index (0 .. Count()); the rows from there on move one down.
    TListItem* Insert(int index);
    // Deletes the row at index; OnDeletion is raised while the row still exists.
    void Delete(int index);
    void Clear();
    // Deletes every selected row in one pass, raising OnDeletion for each while they exist; the
    // rows keep their order. A list that only removes rows one by one is quadratic in its length.
    void DeleteSelected();

    TListItem* Focused() const { return FFocused; }
    void SetFocused(TListItem* item);

    int SelCount() const { return FSelCount; }
    // The selected row with the lowest index, or null.
    TListItem* FirstSelected() const;
    void SelectAll();
    void ClearSelection();
    // Selects exactly the rows first .. last (in either order), unselecting the others.
    void SelectRange(int first, int last, bool keepOthers);

    // A bulk change: until the matching EndUpdate, changes reach the views and the OnChange and
    // OnSelectionChanged signals once, at the end, instead of once per row. Rows added or removed
    // meanwhile are not shown until then. Pairs nest; OnDeletion is still raised at once.
    void BeginUpdate();
    void EndUpdate();
    bool Updating() const { return FUpdateCount > 0; }

    // Puts the rows in a new order: order[i] is the present index of the row that goes to place
    // i, and order must hold every index once (else std::invalid_argument, nothing moved). The
    // rows keep their objects, selection and focus; the views see one layout change.
    void Reorder(const std::vector<int>& order);

    // Moves the row at from to place to (both 0 .. Count() - 1), the rows between shifting by
    // one. The row keeps its object, selection and focus; the views see one move of one row.
    void Move(int from, int to);

    // Sorts the rows, stably, by keys made once per row: makeKey(const TListItem&) gives a row's
    // key and less(key, key) their order. One layout change, however many rows move.
    template <typename MakeKey, typename Less> void Sort(MakeKey makeKey, Less less) {
        using TKey = std::decay_t<std::invoke_result_t<MakeKey&, const TListItem&>>;
        std::vector<TKey> keys;
        keys.reserve(FItems.size());
        for (const auto& item : FItems)
            keys.push_back(makeKey(static_cast<const TListItem&>(*item)));
        std::vector<int> order(FItems.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return less(keys[static_cast<std::size_t>(a)], keys[static_cast<std::size_t>(b)]);
        });
        Reorder(order);
    }

    // Column headers for the report style; the first column shows the caption, the others
    // the sub-items in order.
    void SetColumns(std::vector<QString> titles);
    // How each column's texts align; columns not given align left.
    void SetColumnAlignments(std::vector<Qt::Alignment> alignments);
    // Which text a row shows in a column of the report style; unset, column 0 shows the caption
    // and column c the sub-item c - 1. The text must live as long as the row does.
    void SetColumnText(std::function<const std::string&(const TListItem&, int column)> text) {
        FColumnText = std::move(text);
    }

    // Supplies the icon of an image index (QIcon in a QVariant); unset, rows show no icon.
    void SetIconProvider(std::function<QVariant(int)> provider) {
        FIconProvider = std::move(provider);
    }

    // Whether a view may edit captions in place; the edited text becomes the caption.
    void SetEditable(bool editable) { FEditable = editable; }
    bool Editable() const { return FEditable; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

Q_SIGNALS:
    void OnDeletion(TListItem* item);
    // The selection or the focus changed.
    void OnSelectionChanged();
    // Rows came, went or changed their texts.
    void OnChange();
    // A row's caption, sub-items, image, selection or focus was set. Rows coming and going
    // (and the selection they take with them) do not raise it, as the platform's list view
    // reports no item change for an insertion or a deletion.
    void OnItemChanged();
    // A row's caption was set, also inside a bulk update (a sorted view places the row by it).
    void OnCaptionSet(TListItem* item);

private:
    friend class TListItem;
    void RowChanged(const TListItem* item);
    void AllRowsChanged();
    void Renumber(std::size_t from);
    // Inside a bulk update, the first change of rows shows the views an empty list until the end,
    // so they never read rows they were not told of.
    bool Detach();
    void Changed();
    void SelectionChanged();
    void ItemChanged();

    int FUpdateCount = 0;
    bool FDetached = false;
    bool FPendingData = false;
    bool FPendingChange = false;
    bool FPendingSelection = false;
    bool FPendingItemChange = false;
    std::vector<Qt::Alignment> FAlignments;
    std::function<const std::string&(const TListItem&, int)> FColumnText;

    std::vector<std::unique_ptr<TListItem>> FItems;
    std::vector<QString> FColumns;
    TListItem* FFocused = nullptr;
    std::uint64_t FLastSerial = 0;
    int FSelCount = 0;
    bool FEditable = false;
    std::function<QVariant(int)> FIconProvider;
};
