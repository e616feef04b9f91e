// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/SearchFolding.h"

#include <QString>

#include <cstring>

// Folds texts for searching and matches folded words against them. The constructor runs FoldSlowly
// over the ASCII characters to fill a table; Append copies through that table and falls back to
// FoldSlowly for a text the table cannot serve. SearchWords folds a query the same way, so
// HoldsEveryWord can compare plain bytes, provided its text was folded by the same rules.
TSearchFolding::TSearchFolding(const QLocale& locale) : FLocale(locale) {
    for (int c = 1; c < 128; ++c) {
        const QString folded = FoldSlowly(QString(QChar(c)));
        // Where the locale lowers "I" to a dotless ı, the result is not ASCII: the entry stays
        // unknown and texts with an "I" take the slow path.
        if (folded.size() == 1 && folded.at(0).unicode() < 128) {
            FAscii[static_cast<std::size_t>(c)] = static_cast<char>(folded.at(0).unicode());
            FAsciiKnown[static_cast<std::size_t>(c)] = true;
        }
    }
}

QString TSearchFolding::FoldSlowly(const QString& text) const {
    // Lower case first: the locale's rule for a capital may rest on the marks it carries.
    const QString decomposed = FLocale.toLower(text).normalized(QString::NormalizationForm_KD);
    QString bare;
    bare.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        const QChar::Category category = c.category();
        if (category != QChar::Mark_NonSpacing && category != QChar::Mark_SpacingCombining &&
            category != QChar::Mark_Enclosing)
            bare.append(c);
    }
    // Folding case last catches what lower-casing left: "™" decomposes to "TM" only after that
    // step and ends as "tm".
    return bare.toCaseFolded();
}

void TSearchFolding::Append(std::string_view text, std::string& out) const {
    const std::size_t start = out.size();
    out.resize(start + text.size());
    char* to = out.data() + start;
    for (const char byte : text) {
        const auto code = static_cast<unsigned char>(byte);
        // One such byte sends the whole text to the slow path, since a mark or a locale rule can
        // reach across characters. Cutting out back to start drops the half-written copy and keeps
        // what the caller had.
        if (code >= 128 || !FAsciiKnown[code]) {
            out.resize(start);
            const QString folded =
                FoldSlowly(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
            const QByteArray bytes = folded.toUtf8();
            out.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
            return;
        }
        *to++ = FAscii[code];
    }
}

std::string TSearchFolding::Fold(std::string_view text) const {
    std::string folded;
    Append(text, folded);
    return folded;
}

std::vector<std::string> SearchWords(const TSearchFolding& folding, std::string_view query) {
    // Folding comes before splitting because decomposition turns a no-break space into a plain
    // one, which then separates words too.
    const std::string folded = folding.Fold(query);
    std::vector<std::string> words;
    std::size_t at = 0;
    const auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (at < folded.size()) {
        while (at < folded.size() && space(folded[at]))
            ++at;
        std::size_t end = at;
        while (end < folded.size() && !space(folded[end]))
            ++end;
        if (end > at)
            words.emplace_back(folded.substr(at, end - at));
        at = end;
    }
    return words;
}

// With no words the answer is true, so a blank query matches every text.
bool HoldsEveryWord(std::string_view folded, const std::vector<std::string>& words) {
    for (const std::string& word : words)
        if (!memmem(folded.data(), folded.size(), word.data(), word.size()))
            return false;
    return true;
}
