// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QFontMetrics>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// How wide texts of one font are drawn, for fitting columns to them. A text of printable ASCII
// is told by adding up its characters' advances from a table, with an allowance for kerning and
// rounding, so it costs a few nanoseconds a character and is never told narrower than it is
// drawn (at worst a few pixels wider); any other text is shaped. GUI thread only.
class TTextWidths {
public:
    explicit TTextWidths(const QFont& font);

    const QFont& Font() const { return FFont; }
    // The width of a text given as UTF-8 bytes, of which at most the first MeasuredBytes count.
    int Width(std::string_view text) const;
    static constexpr std::size_t MeasuredBytes = 512;

private:
    QFont FFont;
    QFontMetrics FMetrics;
    // The advance of each character from ' ' to '~' in 64ths of a pixel, rounded up, so that
    // their sum is never below the drawn width and adds without a floating-point chain.
    std::array<std::uint32_t, 95> FAdvance{};
};
