// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/rows/TListItems.h"

#include <string>
#include <vector>

// The rows' captions in row order, and rows made from captions: how the list tests state a list.
inline std::vector<std::string> Captions(const TListItems& items) {
    std::vector<std::string> captions;
    for (int i = 0; i < items.Count(); ++i)
        captions.push_back(items.Item(i)->Caption());
    return captions;
}

inline void Fill(TListItems& items, const std::vector<std::string>& captions) {
    for (const std::string& caption : captions)
        items.Add()->SetCaption(caption);
}
