#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program loads another player's playlist as it loads its own: Ctrl+L, the path of an
# .m3u8 typed into the open dialog, Enter. The playlist names its two WAV files by paths relative
# to its own folder (one with a Windows backslash), and the first one starts with its caption.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
export GST_PLUGIN_FEATURE_RANK=fakeaudiosink:MAX

mkdir -p "$work/lists/music"
write_wav 1200 "$work/lists/music/first.wav"
write_wav 1200 "$work/lists/music/second.wav"
printf '\xEF\xBB\xBF#EXTM3U\r\n#EXTINF:1,First Song\r\nmusic/first.wav\r\n#EXTINF:1,Second Song\r\nmusic\\second.wav\r\n' \
    >"$work/lists/two.m3u8"

echo "case: an .m3u8 with relative paths plays its first entry, then its second"
start_player
load_playlist "$work/lists/two.m3u8"
wait_for 30 title_is "Kestrova v1.1 [First Song]" || fail "the first entry did not start (title: $(title))"
wait_for 40 title_is "Kestrova v1.1 [Second Song]" ||
    fail "the second entry did not follow the first (title: $(title))"
exit_with_ctrl_x
echo "PASS"
