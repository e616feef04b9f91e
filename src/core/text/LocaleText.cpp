// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/LocaleText.h"

#include <QLocale>
#include <QString>
#include <QUtf8StringView>

#include <algorithm>

// Lower-cases and compares byte strings: a byte-wise path serves ASCII and bytes that are not
// valid UTF-8, the system locale's rules serve the rest. SameText goes through LowerCase as soon
// as either text holds a byte above 0x7F.
bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

namespace {

std::string AsciiLowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), AsciiLower);
    return lower;
}

} // namespace

// The byte 0xC9 followed by "A" is not valid UTF-8, so only the A changes and 0xC9 stays.
std::string LowerCase(std::string_view text) {
    // ASCII is the common case, kept cheap: folder walks fold every name they meet.
    if (IsAscii(text) || !QUtf8StringView(text.data(), qsizetype(text.size())).isValidUtf8())
        return AsciiLowerCase(text);
    return QLocale::system()
        .toLower(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())))
        .toStdString();
}

bool SameText(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many bytes from b as a holds.
    if (IsAscii(a) && IsAscii(b))
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(),
                          [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
    return LowerCase(a) == LowerCase(b);
}
