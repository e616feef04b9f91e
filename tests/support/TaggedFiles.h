// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/tags/TagRecord.h"

#include <string>

// Media files with real tags that the tests write for themselves: WAV files with a RIFF INFO list
// written byte by byte, and MP3, FLAC and Ogg Vorbis files encoded by GStreamer and tagged by the
// tag library.

enum class TTaggedFormat { Wav, Mp3, Flac, Ogg };

// The format's usual extension, without the dot.
const char* TaggedExtension(TTaggedFormat format);

// A 16-bit mono WAV of ms milliseconds of silence at 8 kHz with an INFO list naming the artist
// (IART), the title (INAM) and the album (IPRD); an empty text leaves its chunk out, and all
// three empty leave the list out.
void WriteInfoWav(const std::string& path, const std::string& artist, const std::string& title,
                  const std::string& album, int ms = 500);

// A tone of ms milliseconds encoded in format (not Wav), untagged. Initialises GStreamer.
void WriteEncoded(const std::string& path, TTaggedFormat format, int ms = 500);

// Writes the texts and numbers of tags into the file through the tag library (Length is the
// file's own); the ReplayGain flags write gain values. Returns whether the file took them.
bool WriteTags(const std::string& path, const TTagText& tags);

// A file of format at path with these tags: WriteInfoWav for Wav (artist, title and album only),
// else WriteEncoded and WriteTags.
void WriteTagged(const std::string& path, TTaggedFormat format, const TTagText& tags, int ms = 500);
