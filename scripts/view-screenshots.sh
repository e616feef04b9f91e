#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Pictures of the main window for the README: in its own colours, in the desktop's colours, in
# compact mode and with text on the buttons off. Runs the real player under Xvfb over a config
# folder of its own and drives it with the keyboard as a person would. Needs xwd (x11-apps) and
# netpbm besides what the end-to-end tests need.
# Usage: scripts/view-screenshots.sh build/src/kestrova docs
set -euo pipefail
out=$(readlink -f "${2:-docs}")
source "$(dirname "${BASH_SOURCE[0]}")/../tests/e2e/lib.sh" "$1"

# A small playlist of short silent sound files, so the list has something to show.
mkdir -p "$work/music"
playlist="$work/demo.mpl"
printf 'Kestrova v1.1 PlayList File\r\n' >"$playlist"
for name in "01 Come Together" "02 Something" "03 Maxwell's Silver Hammer" "04 Oh! Darling" \
    "05 Octopus's Garden" "06 I Want You" "07 Here Comes the Sun" "08 Because"; do
    write_wav 300000 "$work/music/$name.wav"
    printf '%s\r\n%s\r\n' "$name" "$work/music/$name.wav" >>"$playlist"
done

# No sound card here: a fake sink plays the files.
launch_with=(env GST_PLUGIN_FEATURE_RANK=fakeaudiosink:MAX)
start_player
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
sleep 0.5
xdotool key --clearmodifiers ctrl+l
sleep 1
xdotool type --delay 20 "$playlist"
xdotool key Return
sleep 1

shoot() { sleep 0.7; xwd -silent -id "$window" | xwdtopnm 2>/dev/null | pnmtopng >"$out/$1"; }
# Opens the main menu's View menu from the keyboard and takes its item number $1 (1 = first).
view_item() {
    xdotool key --clearmodifiers alt
    sleep 0.2
    xdotool key Right Right Right Down
    for _ in $(seq 2 "$1"); do xdotool key Down; done
    xdotool key Return
}

shoot view-own-colours.png
view_item 3 # Windows Colors
shoot view-windows-colours.png
view_item 3
xdotool key --clearmodifiers ctrl+f
shoot view-compact.png
xdotool key --clearmodifiers ctrl+f
view_item 7 # Text on Buttons
shoot view-no-text.png
