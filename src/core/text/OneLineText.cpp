// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/OneLineText.h"

// Overwrites the bytes in its own copy, so the length stays and CR LF becomes two blanks.
std::string OneLineText(std::string text) {
    for (char& byte : text)
        if (byte == '\r' || byte == '\n' || byte == '\x1A')
            byte = ' ';
    return text;
}
