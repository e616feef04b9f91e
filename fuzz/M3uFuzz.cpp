// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the M3U playlist reader and its writer.
#include "PlaylistRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckPlaylistRoundTrip(TPlaylistKind::M3u8, data, size);
    return 0;
}
