// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/order/CaptionCollation.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace {

QLocale CollatingLocale(const QLocale& locale) {
    return locale.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates)
                                           : locale;
}

QString Text(std::string_view caption) {
    return QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
}

// What a caption is sorted by, small and all in one place so that sorting many stays in the
// cache; the caption itself is only looked at when the prefixes tie.
struct TEntry {
    TCaptionAsciiOrder::TPrefix Prefix;
    std::uint32_t Index;
    bool Whole;
};

} // namespace

TCaptionCollation::TCaptionCollation() : TCaptionCollation(QLocale::system()) {}

TCaptionCollation::TCaptionCollation(const QLocale& locale) : FCollator(CollatingLocale(locale)) {
    FCollator.setCaseSensitivity(Qt::CaseSensitive);
    FCollator.setNumericMode(false);
    FCollator.setIgnorePunctuation(false);
}

const TCaptionAsciiOrder& TCaptionCollation::Ascii() const {
    if (!FAscii)
        FAscii = TCaptionAsciiOrder::For(FCollator);
    return *FAscii;
}

// Keys rather than QCollator::compare, which puts an empty caption before one the collation
// passes over (a lone control character) where the keys call them equal: rows placed by one and
// sorted by the other would end up out of order.
QCollatorSortKey TCaptionCollation::Key(std::string_view caption) const {
    return FCollator.sortKey(Text(caption));
}

int TCaptionCollation::Compare(std::string_view a, std::string_view b) const {
    const TCaptionAsciiOrder& ascii = Ascii();
    const int order = ascii.Compare(a, ascii.Trusted(a), b, ascii.Trusted(b));
    return order != TCaptionAsciiOrder::Undecided ? order : Key(a).compare(Key(b));
}

std::vector<int> TCaptionCollation::Order(const std::vector<const std::string*>& captions) const {
    std::vector<std::string_view> views;
    views.reserve(captions.size());
    for (const std::string* caption : captions)
        views.emplace_back(*caption);
    return Order(views);
}

std::vector<int> TCaptionCollation::Order(const std::vector<std::string_view>& captions) const {
    const TCaptionAsciiOrder& ascii = Ascii();
    // The captions side by side, so that comparing those whose prefixes tie stays in the cache.
    // Each lives in a row of its own far from the others; asking for them some rows ahead keeps
    // the walk from waiting on memory at every row.
    constexpr std::size_t ahead = 8;
    std::string together;
    together.reserve(captions.size() * 32);
    std::vector<std::size_t> ends(captions.size());
    for (std::size_t i = 0; i < captions.size(); ++i) {
        if (i + ahead < captions.size())
            __builtin_prefetch(captions[i + ahead].data());
        together += captions[i];
        ends[i] = together.size();
    }
    std::vector<std::string_view> texts(captions.size());
    std::vector<std::size_t> trusted(captions.size());
    std::vector<TEntry> entries(captions.size());
    for (std::size_t i = 0; i < captions.size(); ++i) {
        const std::size_t begin = i == 0 ? 0 : ends[i - 1];
        texts[i] = std::string_view(together).substr(begin, ends[i] - begin);
        trusted[i] = ascii.Trusted(texts[i]);
        entries[i] = {ascii.Prefix(texts[i], trusted[i]), static_cast<std::uint32_t>(i),
                      trusted[i] == texts[i].size()};
    }
    // The collator's keys, made the first time a caption needs one.
    std::vector<std::optional<QCollatorSortKey>> keys(captions.size());
    const auto key = [&](std::uint32_t i) -> const QCollatorSortKey& {
        if (!keys[i])
            keys[i] = Key(texts[i]);
        return *keys[i];
    };
    const auto compare = [&](const TEntry& a, const TEntry& b) {
        int order = TCaptionAsciiOrder::Compare(a.Prefix, a.Whole, b.Prefix, b.Whole);
        if (order == TCaptionAsciiOrder::Undecided)
            order =
                ascii.Compare(texts[a.Index], trusted[a.Index], texts[b.Index], trusted[b.Index]);
        if (order == TCaptionAsciiOrder::Undecided)
            order = key(a.Index).compare(key(b.Index));
        return order;
    };
    // Equal captions keep their order by their indexes, so the faster unstable sort will do.
    std::sort(entries.begin(), entries.end(), [&](const TEntry& a, const TEntry& b) {
        const int order = compare(a, b);
        return order != 0 ? order < 0 : a.Index < b.Index;
    });
    std::vector<int> order;
    order.reserve(entries.size());
    for (const TEntry& entry : entries)
        order.push_back(static_cast<int>(entry.Index));
    return order;
}
