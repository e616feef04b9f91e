#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes docs/filter-note.png: the real program under Xvfb started with a folder of WAV, FLAC and
# Ogg files; the built-in filter takes the WAV files, and the note over the playlist names the
# others with the button that offers their types to the filter's dialog.
# Usage: scripts/screenshot-filter-note.sh [path/to/kestrova]
set -e
binary=${1:-build/src/kestrova}
source "$(dirname "$0")/../tests/e2e/lib.sh" "$binary"
mkdir -p "$work/Music/Harbour" "$work/Music/Northern" "$work/config/kestrova"
for name in "Harbour/Morning Tide.wav" "Harbour/Harbour Lights.wav" "Northern/Northern Road.wav" \
    "Harbour/Quiet Hours.flac" "Harbour/Paper Boats.flac" "Northern/Long Shadows.flac" \
    "Northern/Salt Wind.ogg" "Northern/First Frost.ogg"; do
    write_wav 240000 "$work/Music/$name"
done
XDG_CONFIG_HOME="$work/config" "$binary" "$work/Music" >"$work/player.log" 2>&1 &
player=$!; pids+=("$player")
wait_for 100 eval 'window=$(xdotool search --onlyvisible --name "^Kestrova v1\.1" 2>/dev/null | head -n1); [ -n "$window" ]' || { cat "$work/player.log"; fail "no window"; }
sleep 3
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"
frame=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
IFS=, read -r fl fr ft fb <<<"${frame:-0,0,0,0}"
left=$((X - fl)); top=$((Y - ft))
xwd -silent -root | xwdtopnm 2>/dev/null |
    pnmcut -left "$left" -top "$top" -width $((WIDTH + fl + fr)) -height $((HEIGHT + ft + fb)) |
    pnmtopng > "${OUT:-docs/filter-note.png}"
