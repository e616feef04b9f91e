#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program loads a playlist as a person would: Ctrl+L, the path typed into the open
# dialog, Enter. Its two entries play one after the other through GStreamer into a fake audio
# sink (chosen by GStreamer's own configuration, not by the program); a playlist naming a
# missing file shows the "Error" box with its exact text.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
export GST_PLUGIN_FEATURE_RANK=fakeaudiosink:MAX

write_wav 1200 "$work/first.wav"
write_wav 1200 "$work/second.wav"
printf 'Kestrova v1.1 PlayList File\r\nFirst Song\r\n%s\r\nSecond Song\r\n%s\r\n' \
    "$work/first.wav" "$work/second.wav" >"$work/two.mpl"

echo "case: a loaded playlist plays entry after entry"
start_player
load_playlist "$work/two.mpl"
wait_for 30 title_is "Kestrova v1.1 [First Song]" || fail "the first entry did not start (title: $(title))"
wait_for 40 title_is "Kestrova v1.1 [Second Song]" ||
    fail "the second entry did not follow the first (title: $(title))"
exit_with_ctrl_x

echo "case: a missing file gives the Error box"
printf 'Kestrova v1.1 PlayList File\r\nGone\r\n%s\r\n' "$work/gone.wav" >"$work/gone.mpl"
start_player
load_playlist "$work/gone.mpl"
wait_for 50 xdotool search --onlyvisible --name '^Error$' >/dev/null || fail "no 'Error' box"
box=$(xdotool search --onlyvisible --name '^Error$' | head -n1)
xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
# A message box puts its text on the clipboard on Ctrl+C.
expected="For some reason some of the files from the playlist
 could not be loaded.   Check if these files exists and
if the file type filter is capable of loading these filetypes"
copied() { xclip -o -selection clipboard 2>/dev/null || true; }
copied_the_text() { [[ "$(copied)" == *"$expected"* ]]; }
xdotool key --clearmodifiers ctrl+c
wait_for 30 copied_the_text || fail "the Error box says: $(copied)"
xdotool key Return
exit_with_ctrl_x
echo "PASS"
