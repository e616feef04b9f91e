// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/TextWidths.h"

#include <QFontMetricsF>
#include <QString>

#include <algorithm>
#include <cmath>

TTextWidths::TTextWidths(const QFont& font) : FFont(font), FMetrics(font) {
    const QFontMetricsF metrics(font);
    for (std::size_t c = 0; c < FAdvance.size(); ++c)
        FAdvance[c] = static_cast<std::uint32_t>(
            std::ceil(metrics.horizontalAdvance(QChar(static_cast<char16_t>(' ' + c))) * 64));
}

int TTextWidths::Width(std::string_view text) const {
    const std::size_t size = std::min(text.size(), MeasuredBytes);
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < ' ' || byte > '~')
            return FMetrics.horizontalAdvance(
                QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
                    .left(static_cast<qsizetype>(MeasuredBytes)));
        sum += FAdvance[byte - ' '];
    }
    // Shaping rounds each glyph's place and kerns some pairs apart: one pixel, and one more for
    // every 32 characters, covers both.
    return static_cast<int>((sum + 63) / 64) + 1 + static_cast<int>(size / 32);
}
