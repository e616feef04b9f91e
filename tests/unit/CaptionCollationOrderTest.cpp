// SPDX-License-Identifier: GPL-3.0-or-later
// The shortcut through the collation must never change the order: captions made to stress it
// (letter case, digits, punctuation, spaces, accents composed and combining, control characters,
// bytes that are no UTF-8) are ordered by the shortcut and by the plain collator, pair by pair and
// as sorted lists, under each locale we try.
#include "core/order/CaptionAsciiOrder.h"
#include "core/order/CaptionCollation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

namespace {

const QLocale Locales[] = {QLocale(QLocale::C), QLocale(QLocale::English), QLocale(QLocale::German),
                           QLocale(QLocale::French)};

// The order the captions must have: the locale's collation, case-sensitive, punctuation
// counting, English standing in for C.
QCollator Plain(const QLocale& locale) {
    QCollator plain(locale.language() == QLocale::C ? QLocale(QLocale::English) : locale);
    plain.setCaseSensitivity(Qt::CaseSensitive);
    plain.setNumericMode(false);
    plain.setIgnorePunctuation(false);
    return plain;
}

int Sign(int order) {
    return (order > 0) - (order < 0);
}

// By the collator's keys: its compare() alone puts "" before a caption of characters the
// collation passes over, where the keys call them equal.
int PlainOrder(const QCollator& plain, const std::string& a, const std::string& b) {
    const auto key = [&](const std::string& text) {
        return plain.sortKey(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    };
    return Sign(key(a).compare(key(b)));
}

// Few pieces and short captions, so that shared beginnings and near ties are common; some begin
// alike for longer than the prefixes the shortcut sorts by.
std::vector<std::string> Captions(unsigned seed, int count) {
    static const std::vector<std::string> pieces{
        "a",    "A",       "b",    "B",    "c",    "C",    "e",
        "E",    "s",       "ss",   "z",    "Z",    "0",    "1",
        "9",    "10",      " ",    "  ",   "-",    "_",    ".",
        ",",    "'",       "(",    "~",    "!",    "@",    "é",
        "É",    "e\u0301", "ß",    "ç",    "æ",    "œ",    "ä",
        "Ä",    "ö",       "ü",    "ø",    "Ω",    "\t",   std::string(1, '\x01'),
        "\x7f", "\xff",    "\xc3", "\x80", "Come", "come", "Together",
        "the",  "The"};
    std::mt19937 random(seed);
    std::vector<std::string> captions;
    for (int i = 0; i < count; ++i) {
        std::string caption = random() % 3 == 0 ? "01 - Come Together " : "";
        const auto length = random() % 6;
        for (std::size_t p = 0; p < length; ++p)
            caption += pieces[random() % pieces.size()];
        captions.push_back(caption);
    }
    return captions;
}

TEST(CaptionAsciiOrder, TheShortcutAppliesToTheLocalesWeTry) {
    for (const QLocale& locale : Locales)
        EXPECT_TRUE(TCaptionAsciiOrder::For(Plain(locale))->Applies())
            << locale.name().toStdString();
}

TEST(CaptionAsciiOrder, DecidesPlainCaptionsAndLeavesTheRestToTheCollator) {
    const auto order = TCaptionAsciiOrder::For(Plain(QLocale(QLocale::English)));
    const auto compare = [&](const std::string& a, const std::string& b) {
        return order->Compare(a, order->Trusted(a), b, order->Trusted(b));
    };
    const int undecided = TCaptionAsciiOrder::Undecided;
    const struct {
        std::string a;
        std::string b;
        int order;
    } cases[] = {
        {"a", "B", -1},
        {"B", "a", 1},
        {"ab", "a b", 1},
        {"Come", "Come", 0},
        {"Come", "Comes", -1},
        {"come", "Come", undecided},
        {"café", "cafe", undecided},
        {"café", "cafx", undecided},
        {"cbfé", "cafe", 1},
        {"naïve", "naïve", 0},
        {"x\xff", "x", undecided},
        {"\xff", "", undecided},
    };
    for (const auto& c : cases)
        EXPECT_EQ(compare(c.a, c.b), c.order) << c.a << " / " << c.b;
}

TEST(CaptionCollation, OrdersEveryPairAsThePlainCollatorDoes) {
    const std::vector<std::string> captions = Captions(1, 300);
    for (const QLocale& locale : Locales) {
        const TCaptionCollation collation(locale);
        const QCollator plain = Plain(locale);
        int wrong = 0;
        for (const std::string& a : captions)
            for (const std::string& b : captions)
                if (Sign(collation.Compare(a, b)) != PlainOrder(plain, a, b) && ++wrong <= 5)
                    ADD_FAILURE() << locale.name().toStdString() << ": " << a << " / " << b;
        EXPECT_EQ(wrong, 0) << locale.name().toStdString();
    }
}

TEST(CaptionCollation, SortsManyCaptionsAsThePlainCollatorDoes) {
    for (const QLocale& locale : Locales) {
        const std::vector<std::string> captions = Captions(2, 5000);
        std::vector<std::string> byPlain = captions;
        const QCollator plain = Plain(locale);
        std::stable_sort(byPlain.begin(), byPlain.end(),
                         [&](const auto& a, const auto& b) { return PlainOrder(plain, a, b) < 0; });
        std::vector<const std::string*> pointers;
        for (const std::string& caption : captions)
            pointers.push_back(&caption);
        std::vector<std::string> sorted;
        for (int i : TCaptionCollation(locale).Order(pointers))
            sorted.push_back(captions[static_cast<std::size_t>(i)]);
        EXPECT_EQ(sorted, byPlain) << locale.name().toStdString();
    }
}

TEST(CaptionCollation, EqualCaptionsKeepTheirOrder) {
    const std::vector<std::string> captions{"b", "a", "b", "a\xff", "a", "a\xff", "b"};
    std::vector<const std::string*> pointers;
    for (const std::string& caption : captions)
        pointers.push_back(&caption);
    EXPECT_EQ(TCaptionCollation(QLocale(QLocale::English)).Order(pointers),
              (std::vector<int>{1, 4, 3, 5, 0, 2, 6}));
}

} // namespace
