// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The text as a 32-bit integer: leading blanks, then an optional sign, then decimal digits or
// a hexadecimal number after "$" or "0x". Anything else, or a value out of range, raises
// EConvertError "'text' is not a valid integer value".
int StrToInt(const std::string& text);
