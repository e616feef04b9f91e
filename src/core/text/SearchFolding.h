// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>

#include <array>
#include <string>
#include <string_view>
#include <vector>

// How a search compares texts: case and accents fall away, by the locale's rules (its lower
// case, then compatibility decomposition without the combining marks), so "Élan" and "ELAN"
// fold alike. Texts are bytes read as UTF-8; the folded text is UTF-8. Plain ASCII text folds
// through a table made once from the same rules, as most file names are ASCII. Any thread, once
// made.
class TSearchFolding {
public:
    explicit TSearchFolding(const QLocale& locale = QLocale());

    // Appends the folded form of text to out.
    void Append(std::string_view text, std::string& out) const;
    std::string Fold(std::string_view text) const;

private:
    QString FoldSlowly(const QString& text) const;

    QLocale FLocale;
    // The folded byte of each ASCII byte, where the rules give one ASCII byte for it.
    std::array<char, 128> FAscii{};
    std::array<bool, 128> FAsciiKnown{};
};

// The words of a search, folded: the query split at white space, empty words dropped.
std::vector<std::string> SearchWords(const TSearchFolding& folding, std::string_view query);

// Whether a folded text holds every folded word, each anywhere, in any order.
bool HoldsEveryWord(std::string_view folded, const std::vector<std::string>& words);
