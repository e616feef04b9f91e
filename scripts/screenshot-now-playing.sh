#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes docs/now-playing.png: the real program under Xvfb playing a playlist of silent files,
# with the playing row marked apart from the selection, the volume control and the track bar's
# tooltip. Usage: scripts/screenshot-now-playing.sh [path/to/kestrova]
set -e
binary=${1:-build/src/kestrova}
source "$(dirname "$0")/../tests/e2e/lib.sh" "$binary"
mkdir -p "$work/music" "$work/config/kestrova"
for name in "Morning Tide" "Harbour Lights" "Northern Road" "Quiet Hours" "Paper Boats"; do
    write_wav 240000 "$work/music/$name.wav"
done
printf '[Playback]\nVolume=70\n' > "$work/config/kestrova/Kestrova.conf"
XDG_CONFIG_HOME="$work/config" "$binary" "$work/music/Morning Tide.wav" "$work/music/Harbour Lights.wav" "$work/music/Northern Road.wav" "$work/music/Quiet Hours.wav" "$work/music/Paper Boats.wav" >"$work/player.log" 2>&1 &
player=$!; pids+=("$player")
wait_for 100 eval 'window=$(xdotool search --onlyvisible --name "^Kestrova v1\.1" 2>/dev/null | head -n1); [ -n "$window" ]' || { cat "$work/player.log"; fail "no window"; }
sleep 3
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
# Select another row, so the mark shows apart from the selection.
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool key Down Down
sleep 4
# The pointer rests over the track bar, whose tooltip names the time there and the time played.
xdotool mousemove --window "$window" 300 403
sleep 2.5
frame=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
IFS=, read -r fl fr ft fb <<<"${frame:-0,0,0,0}"
left=$((X - fl)); top=$((Y - ft))
xwd -silent -root | xwdtopnm 2>/dev/null |
    pnmcut -left "$left" -top "$top" -width $((WIDTH + fl + fr)) -height $((HEIGHT + ft + fb + 50)) |
    pnmtopng > "${OUT:-docs/now-playing.png}"
