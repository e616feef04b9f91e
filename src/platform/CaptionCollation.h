#pragma once

#include <QCollator>

#include <string>

// The order of captions: the user's locale's collation with letter case counting, so letters
// come in alphabetical order before case is looked at (a, B, C; a before A). Under the C locale,
// which would order by character codes (B, C, a), the common order of English stands in.
// Captions are bytes and read as UTF-8. Not for concurrent use.
class TCaptionCollation {
public:
    using TKey = QCollatorSortKey;

    TCaptionCollation();
    explicit TCaptionCollation(const QLocale& locale);

    // Negative, zero or positive as caption a sorts before, with or after caption b.
    int Compare(const std::string& a, const std::string& b) const;

    // A key that orders as Compare does, for sorting many captions: made once per caption, it
    // compares faster than the captions themselves.
    TKey Key(const std::string& caption) const;
    static bool Less(const TKey& a, const TKey& b) { return a.compare(b) < 0; }

private:
    QCollator FCollator;
};
