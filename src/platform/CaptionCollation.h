#pragma once

#include "platform/CaptionAsciiOrder.h"

#include <QCollator>

#include <memory>
#include <optional>
#include <string>

// The order of captions: the user's locale's collation with letter case counting, so letters
// come in alphabetical order before case is looked at (a, B, C; a before A). Under the C locale,
// which would order by character codes (B, C, a), the common order of English stands in.
// Captions are bytes and read as UTF-8. Most pairs of captions are told apart by the shortcut of
// TCaptionAsciiOrder; the others go to the collator, so the order is the collator's throughout.
// Not for concurrent use.
class TCaptionCollation {
public:
    // What a caption sorts by: made once per caption, two compare faster than the captions do.
    class TKey {
    public:
        explicit TKey(std::string caption) : FCaption(std::move(caption)) {}

    private:
        friend class TCaptionCollation;
        std::string FCaption;
        std::size_t FTrusted = 0;
        // The collator's own key, made the first time the shortcut cannot decide.
        mutable std::optional<QCollatorSortKey> FFull;
    };

    TCaptionCollation();
    explicit TCaptionCollation(const QLocale& locale);

    // Negative, zero or positive as caption a sorts before, with or after caption b.
    int Compare(const std::string& a, const std::string& b) const;

    // The key of a caption, for sorting many: Less orders keys as Compare orders their captions.
    TKey Key(const std::string& caption) const;
    bool Less(const TKey& a, const TKey& b) const;

private:
    const TCaptionAsciiOrder& Ascii() const;
    const QCollatorSortKey& Full(const TKey& key) const;

    QCollator FCollator;
    // Looked up on first use, as most lists are never sorted.
    mutable std::shared_ptr<const TCaptionAsciiOrder> FAscii;
};
