// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// Writes a mono 16-bit tone of the given length, so tests own every byte they play.
enum class TSoundFormat { Wav, Au, Aiff };
void WriteTone(const std::string& path, TSoundFormat format, int ms, int rate = 22050);
// Writes the bytes as they are, for files that only pretend to be media.
void WriteBytes(const std::string& path, const std::string& bytes);
