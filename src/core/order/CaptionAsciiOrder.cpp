// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/order/CaptionAsciiOrder.h"

#include <QString>

#include <algorithm>
#include <map>
#include <mutex>
#include <numeric>
#include <vector>

namespace {

constexpr char FirstPrintable = ' ';
constexpr char LastPrintable = '~';

unsigned char Byte(char c) {
    return static_cast<unsigned char>(c);
}

QString Latin1(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The same order with letter case set aside, so that a and A share a rank.
QCollator CaseBlind(const QCollator& collator) {
    QCollator blind(collator.locale());
    blind.setCaseSensitivity(Qt::CaseInsensitive);
    blind.setNumericMode(collator.numericMode());
    blind.setIgnorePunctuation(collator.ignorePunctuation());
    return blind;
}

} // namespace

std::shared_ptr<const TCaptionAsciiOrder> TCaptionAsciiOrder::For(const QCollator& collator) {
    static std::mutex guard;
    static std::map<QString, std::shared_ptr<const TCaptionAsciiOrder>> made;
    const QString name = collator.locale().bcp47Name() +
                         (collator.numericMode() ? QStringLiteral("/n") : QString()) +
                         (collator.ignorePunctuation() ? QStringLiteral("/p") : QString());
    const std::lock_guard lock(guard);
    std::shared_ptr<const TCaptionAsciiOrder>& order = made[name];
    if (!order)
        order.reset(new TCaptionAsciiOrder(collator));
    return order;
}

TCaptionAsciiOrder::TCaptionAsciiOrder(const QCollator& collator) {
    const QCollator blind = CaseBlind(collator);

    // Characters the collation passes over entirely (as it may control characters) get no rank.
    const QCollatorSortKey nothing = blind.sortKey(QString());
    std::vector<char> ranked;
    std::vector<QCollatorSortKey> keys;
    for (char c = FirstPrintable; c <= LastPrintable; ++c) {
        QCollatorSortKey key = blind.sortKey(Latin1(std::string(1, c)));
        if (key.compare(nothing) != 0) {
            ranked.push_back(c);
            keys.push_back(std::move(key));
        }
    }
    std::vector<std::size_t> order(ranked.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t x, std::size_t y) { return keys[x].compare(keys[y]) < 0; });
    unsigned char rank = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i == 0 || keys[order[i - 1]].compare(keys[order[i]]) != 0)
            ++rank;
        FRank[Byte(ranked[order[i]])] = rank;
    }

    // Every string of one or two ranked characters, ordered by ranks, must be in the collator's
    // order, strictly where the ranks differ and tied where they do not: a joined pair, a
    // character weighing as two, or digits read as numbers would show here.
    std::vector<std::string> strings;
    for (char c : ranked) {
        strings.emplace_back(1, c);
        for (char d : ranked)
            strings.push_back({c, d});
    }
    const auto ranks = [this](const std::string& text) {
        std::string result;
        for (char c : text)
            result.push_back(static_cast<char>(FRank[Byte(c)]));
        return result;
    };
    std::sort(strings.begin(), strings.end(),
              [&](const std::string& x, const std::string& y) { return ranks(x) < ranks(y); });
    std::vector<QCollatorSortKey> collated;
    collated.reserve(strings.size());
    for (const std::string& text : strings)
        collated.push_back(blind.sortKey(Latin1(text)));
    for (std::size_t i = 1; i < strings.size(); ++i) {
        const bool tied = ranks(strings[i - 1]) == ranks(strings[i]);
        const int collatorOrder = collated[i - 1].compare(collated[i]);
        if (tied ? collatorOrder != 0 : collatorOrder >= 0)
            return;
    }
    FApplies = !ranked.empty();
}

std::size_t TCaptionAsciiOrder::Trusted(std::string_view caption) const {
    if (!FApplies)
        return 0;
    std::size_t run = 0;
    while (run < caption.size() && FRank[Byte(caption[run])] != 0)
        ++run;
    return run == caption.size() || run == 0 ? run : run - 1;
}

int TCaptionAsciiOrder::Compare(std::string_view a, std::size_t trustedA, std::string_view b,
                                std::size_t trustedB) const {
    const std::size_t common = std::min(a.size(), b.size());
    const std::size_t same = static_cast<std::size_t>(
        std::mismatch(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(common), b.begin()).first -
        a.begin());
    if (same == common && a.size() == b.size())
        return 0;
    // Before the first differing byte the ranks are the same; from there up to where either
    // side stops being trusted, the first differing rank decides.
    const std::size_t trusted = std::min(trustedA, trustedB);
    for (std::size_t i = std::min(same, trusted); i < trusted; ++i) {
        const unsigned char rankA = FRank[Byte(a[i])];
        const unsigned char rankB = FRank[Byte(b[i])];
        if (rankA != rankB)
            return rankA < rankB ? -1 : 1;
    }
    // Ranks alike so far: a caption that is all trusted and ends there comes before one that
    // goes on with a further trusted character.
    if (trustedA == a.size() && trustedA < trustedB)
        return -1;
    if (trustedB == b.size() && trustedB < trustedA)
        return 1;
    return Undecided;
}

TCaptionAsciiOrder::TPrefix TCaptionAsciiOrder::Prefix(std::string_view caption,
                                                       std::size_t trusted) const {
    constexpr std::size_t perWord = PrefixLength / PrefixWords;
    const std::size_t ranked = std::min(trusted, PrefixLength);
    TPrefix prefix{};
    for (std::size_t i = 0; i < ranked; ++i)
        prefix[i / perWord] |= std::uint64_t{FRank[Byte(caption[i])]}
                               << (perWord - 1 - i % perWord) * 7;
    return prefix;
}
