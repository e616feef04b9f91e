#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under Xvfb with a small window manager: the window comes up centred, minimise
# hides it to a tray (and just minimises without one), a tray click brings it back, Ctrl+X ends
# the process with exit code 0.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

echo "case: no tray"
start_player
eval "$(xdotool getwindowgeometry --shell "$window")"
# Centred means the whole window, frame included, as the person sees it.
read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
centre_x=$((X - left + (WIDTH + left + right) / 2)); centre_y=$((Y - top + (HEIGHT + top + bottom) / 2))
[ $((centre_x - 512)) -le 30 ] && [ $((512 - centre_x)) -le 30 ] || fail "not centred across: x=$X w=$WIDTH frame $left/$right"
[ $((centre_y - 384)) -le 40 ] && [ $((384 - centre_y)) -le 40 ] || fail "not centred down: y=$Y h=$HEIGHT frame $top/$bottom"
xdotool windowminimize "$window"
wait_for 30 is_iconic || fail "without a tray minimise should minimise (state: $(wm_state))"
xdotool windowmap "$window"; xdotool windowactivate "$window" 2>/dev/null || true
wait_for 30 is_shown || fail "the minimised window did not come back"
exit_with_ctrl_x
expected=$(printf '%s\r\n' wav mid midi mpeg au rmi mp2 mp3 avi mov movie aif aiff m1v icv lma la | od -An -c)
[ "$(od -An -c "$work/config/kestrova/Kesto.flt")" = "$expected" ] ||
    fail "Kesto.flt does not hold the 17 built-in extensions with CR LF after each"

echo "case: reset"
printf 'settings\r\n' >"$work/config/kestrova/Kesto.ini"
start_player
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
# PlayList > Reset Kestrova through the keyboard, then Yes in the confirmation.
xdotool key --clearmodifiers alt
xdotool key Return
wait_for 30 menu_open || fail "the PlayList menu did not open"
xdotool key Down Down Down Return
wait_for 50 xdotool search --onlyvisible --name '^Confirmation$' >/dev/null || fail "no confirmation box"
# No is the default of a destructive question: Enter keeps everything, Alt+Y resets.
xdotool key Return
wait_for 30 menu_closed || fail "Enter left the confirmation open"
kill -0 "$player" 2>/dev/null || fail "Enter in the confirmation reset the program"
xdotool key --clearmodifiers alt
xdotool key Return
wait_for 30 menu_open || fail "the PlayList menu did not open again"
xdotool key Down Down Down Return
wait_for 50 xdotool search --onlyvisible --name '^Confirmation$' >/dev/null || fail "no confirmation box"
xdotool key alt+y
wait_for 50 is_gone "$player" || fail "reset did not end the program"
[ ! -e "$work/config/kestrova/Kesto.ini" ] && [ ! -e "$work/config/kestrova/Kesto.flt" ] ||
    fail "reset left a file behind (or it was written again)"

echo "case: with a tray"
trayer --edge top --align right --widthtype pixel --width 40 --heighttype pixel --height 24 \
    --SetDockType true --transparent false >/dev/null 2>&1 &
pids+=($!)
wait_for 50 xdotool search --class trayer >/dev/null || fail "trayer did not start"
# The icon is on the panel once its window is shown beside the main window.
icon_docked() { [ "$(shown_windows)" -eq 2 ]; }
start_player
wait_for 50 icon_docked || fail "the tray icon did not dock"
xdotool windowminimize "$window"
wait_for 30 is_withdrawn || fail "with a tray minimise should hide the window (state: $(wm_state))"
# trayer keeps a small hidden helper window too; the panel is the one 40 pixels wide.
for candidate in $(xdotool search --class trayer); do
    eval "$(xdotool getwindowgeometry --shell "$candidate")"
    [ "$WIDTH" -eq 40 ] && break
done
[ "${WIDTH:-0}" -eq 40 ] || fail "trayer shows no panel"
xdotool mousemove $((X + WIDTH - 12)) $((Y + HEIGHT / 2)) click 1
wait_for 30 is_shown || fail "a click on the tray icon did not bring the window back"
exit_with_ctrl_x
echo "PASS"
