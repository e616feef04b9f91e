// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// Letter case by the user's locale, on texts that are bytes: valid UTF-8 is lower-cased by the
// locale's rules; anything else only in its ASCII letters, so that bytes which are not UTF-8 are
// never replaced and two different names never fold to the same text by accident.
std::string LowerCase(std::string_view text);

// Whether the two texts are equal without regard to letter case.
bool SameText(std::string_view a, std::string_view b);

// Whether every byte of the text is ASCII, whose letters fold alike in every locale.
bool IsAscii(std::string_view text);
// An ASCII capital letter in lower case; any other byte as it is.
char AsciiLower(char c);
