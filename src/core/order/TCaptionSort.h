// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/order/CaptionCollation.h"

#include <QObject>

class TListItem;
class TListItems;

enum class TSortType { stNone, stText };

// Keeps the rows of a list in caption order while its sort type is stText: switched on, it sorts
// them at once; afterwards each row whose caption is set moves to its place among the others,
// found by halving, the rest staying where they are. Captions set inside a bulk update are
// placed by one sort when the update ends. Switched off, the rows keep their present order.
// Among equal captions a row moves no further than it must. GUI thread only.
class TCaptionSort : public QObject {
    Q_OBJECT
public:
    // The list outlives this object.
    explicit TCaptionSort(TListItems& items, QObject* parent = nullptr);

    TSortType SortType() const { return FSortType; }
    void SetSortType(TSortType sortType);

private:
    void CaptionSet(TListItem* row);
    void ListChanged();
    void SortAll();
    void Place(const TListItem& row);

    TListItems& FItems;
    TCaptionCollation FCollation;
    TSortType FSortType = TSortType::stNone;
    bool FSortPending = false;
};
