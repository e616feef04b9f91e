#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program's browser, driven as a person would: a folder of short WAVs below the home
# folder, reached in the folder tree with a click and by typing its name; the file pane lists its
# sound files, and a double click on one adds it to the playlist and plays it (the window's
# caption names it), through GStreamer into a fake audio sink.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
export GST_PLUGIN_FEATURE_RANK=fakeaudiosink:MAX

home="$work/home"
mkdir -p "$home/zqmusic/live"
write_wav 4000 "$home/zqmusic/alpha.wav"
write_wav 4000 "$home/zqmusic/beta.wav"
write_wav 4000 "$home/zqmusic/live/gamma.wav"
printf 'not sound\n' >"$home/zqmusic/notes.txt"
launch_with=(env HOME="$home")

# Points of the window, from its top-left corner inside the frame: the folder tree's right part
# (a click there selects a row, never an expander), and the file pane's first two rows.
tree_x=170; tree_y=60
pane_x=250; first_row_y=32; second_row_y=50
double_click_at() {
    xdotool mousemove --sync --window "$window" "$1" "$2"
    xdotool click --repeat 2 --delay 80 1
}

echo "case: a folder reached in the tree lists in the pane, a double click plays its file"
start_player
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
# The tree reads its folders off the window's thread and shows nothing of it outside the window:
# the time given here is for the home folder's first read. The keys and clicks after it reach the
# window in order, and the pane lists a folder as soon as it is selected.
sleep 0.5
xdotool mousemove --sync --window "$window" "$tree_x" "$tree_y" click 1
# The home folder is open from the start, so its folders can be found by typing a name.
xdotool type --delay 40 zqmusic
double_click_at "$pane_x" "$first_row_y"
wait_for 30 title_is "Kestrova v1.1 [alpha.wav]" ||
    fail "a double click on the pane's first row did not play alpha.wav (title: $(title))"
double_click_at "$pane_x" "$second_row_y"
wait_for 30 title_is "Kestrova v1.1 [beta.wav]" ||
    fail "the pane's second row is not beta.wav, or did not play (title: $(title))"

echo "case: a sub-folder reached with the arrow keys lists its own files only"
xdotool mousemove --sync --window "$window" "$tree_x" "$tree_y" click 1
xdotool type --delay 40 zqmusic
# Right opens the folder, Down moves to its first sub-folder once the tree has read it, off the
# window's thread and with no sign outside the window: the time given is for that read.
xdotool key Right
sleep 0.8
xdotool key Down
double_click_at "$pane_x" "$first_row_y"
wait_for 30 title_is "Kestrova v1.1 [gamma.wav]" ||
    fail "the sub-folder's first row did not play gamma.wav (title: $(title))"
exit_with_ctrl_x
echo "PASS"
