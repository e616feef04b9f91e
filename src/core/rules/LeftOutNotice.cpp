// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rules/LeftOutNotice.h"

namespace {

constexpr std::size_t NamesShown = 10;

QString Visible(const std::string& name) {
    QString shown = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    for (QChar& c : shown) {
        // The control pictures block has a symbol for each C0 control at U+2400 + its code.
        if (c.unicode() < 0x20)
            c = QChar(static_cast<char16_t>(0x2400 + c.unicode()));
    }
    return shown;
}

} // namespace

QString LeftOutNotice(const QString& intro, const std::vector<std::string>& names) {
    QString text = intro;
    const std::size_t shown = std::min(names.size(), NamesShown);
    for (std::size_t i = 0; i < shown; ++i)
        text += QLatin1Char('\n') + Visible(names[i]);
    if (names.size() > shown)
        text += QStringLiteral("\n... and %1 more").arg(names.size() - shown);
    return text;
}
