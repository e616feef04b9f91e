#include "platform/CaptionCollation.h"

namespace {

QLocale CollatingLocale(const QLocale& locale) {
    return locale.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates)
                                           : locale;
}

QString Text(const std::string& caption) {
    return QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
}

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

int TCaptionCollation::Compare(const std::string& a, const std::string& b) const {
    const TCaptionAsciiOrder& ascii = Ascii();
    const int order = ascii.Compare(a, ascii.Trusted(a), b, ascii.Trusted(b));
    if (order != TCaptionAsciiOrder::Undecided)
        return order;
    // The keys, not QCollator::compare, which puts an empty caption before one the collation
    // passes over (a lone control character) where the keys call them equal: a row placed by
    // one and sorted by the other would end up out of order.
    return FCollator.sortKey(Text(a)).compare(FCollator.sortKey(Text(b)));
}

TCaptionCollation::TKey TCaptionCollation::Key(const std::string& caption) const {
    TKey key(caption);
    key.FTrusted = Ascii().Trusted(caption);
    return key;
}

const QCollatorSortKey& TCaptionCollation::Full(const TKey& key) const {
    if (!key.FFull)
        key.FFull = FCollator.sortKey(Text(key.FCaption));
    return *key.FFull;
}

bool TCaptionCollation::Less(const TKey& a, const TKey& b) const {
    const int order = Ascii().Compare(a.FCaption, a.FTrusted, b.FCaption, b.FTrusted);
    return order != TCaptionAsciiOrder::Undecided ? order < 0 : Full(a).compare(Full(b)) < 0;
}
