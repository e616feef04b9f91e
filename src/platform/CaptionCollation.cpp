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

int TCaptionCollation::Compare(const std::string& a, const std::string& b) const {
    return FCollator.compare(Text(a), Text(b));
}

TCaptionCollation::TKey TCaptionCollation::Key(const std::string& caption) const {
    return FCollator.sortKey(Text(caption));
}
