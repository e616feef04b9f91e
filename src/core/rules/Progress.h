// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The percentage display's text: the part played (or remaining) of length, in whole percent
// rounded toward zero, as "0%" to "100%". length must be positive; position is taken as it is.
std::string PercentText(int position, int length, bool remaining);

// The tray tooltip while an entry plays: its name with the display's text.
std::string ProgressToolTip(const std::string& nowPlaying, const std::string& percent,
                            bool remaining);

// A time of ms as a clock shows it, in whole seconds rounded down: "m:ss" below an hour,
// "h:mm:ss" from an hour on. A negative time reads as 0:00.
std::string ClockText(int ms);

// Where an entry stands in time: "elapsed / total", both as ClockText gives them, the elapsed
// part kept between 0 and the length.
std::string ElapsedText(int position, int length);
