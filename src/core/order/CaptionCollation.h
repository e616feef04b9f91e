// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/order/CaptionAsciiOrder.h"

#include <QCollator>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The order of captions: the user's locale's collation with letter case counting, so letters
// come in alphabetical order before case is looked at (a, B, C; a before A). Under the C locale,
// which would order by character codes (B, C, a), the common order of English stands in.
// Captions are bytes and read as UTF-8. Most pairs of captions are told apart by the shortcut of
// TCaptionAsciiOrder; the others by the collator's keys, so the order is the collator's
// throughout. Not for concurrent use.
class TCaptionCollation {
public:
    TCaptionCollation();
    explicit TCaptionCollation(const QLocale& locale);

    // Negative, zero or positive as caption a sorts before, with or after caption b.
    int Compare(std::string_view a, std::string_view b) const;

    // The captions sorted, stably: order[i] is the index in captions of the one that goes to
    // place i. Agrees with Compare on every pair.
    std::vector<int> Order(const std::vector<const std::string*>& captions) const;
    std::vector<int> Order(const std::vector<std::string_view>& captions) const;

private:
    const TCaptionAsciiOrder& Ascii() const;
    QCollatorSortKey Key(std::string_view caption) const;

    QCollator FCollator;
    // Looked up on first use, as most lists are never sorted.
    mutable std::shared_ptr<const TCaptionAsciiOrder> FAscii;
};
