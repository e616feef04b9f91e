// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// A caption is shown on one line and stored as one line of a text file, whose readers end a
// line at CR (some at LF too) and the whole text at 0x1A: those three bytes become blanks, every
// other byte stays as it is.
std::string OneLineText(std::string text);
