#pragma once

#include <string>

// The percentage display's text: the part played (or remaining) of length, in whole percent
// rounded toward zero, as "0%" to "100%". length must be positive; position is taken as it is.
std::string PercentText(int position, int length, bool remaining);

// The tray tooltip while an entry plays: its name with the display's text.
std::string ProgressToolTip(const std::string& nowPlaying, const std::string& percent,
                            bool remaining);
