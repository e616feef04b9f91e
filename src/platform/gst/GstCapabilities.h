// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// What the installed GStreamer is and can do, asked of its registry. No pipeline is made.

// "GStreamer 1.22.0", the library's own words for the version that runs. Needs no set-up.
std::string GstVersionText();

// The file extensions (lower case, without the dot, each once, sorted) of every audio and video
// type that GStreamer's type finders know and that one of its decoders or demuxers takes: a type
// whose media type is audio or video, or a container of them that the shared MIME database calls
// audio or video, and the kinds of those the database sets apart within them (Opus in Ogg). Sets
// GStreamer up on first use; GUI thread or any other.
std::vector<std::string> GstPlayableExtensions();
