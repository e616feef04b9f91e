#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program's windows as a real window manager (jwm) frames them. Lines 6/7 and a floating
# toolbar's Left/Top are where the frame stands: the frames come up there and every exit writes
# the same numbers again, restart after restart, also for a window stored rolled up or smaller
# than it can be. A floating toolbar is a tool window the window manager offers no close for. The
# main window stays off the taskbar (the tray icon's ShowApp is off), however it comes back.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

ini="$work/config/kestrova/Kesto.ini"
line() { sed -n "${1}p" "$ini" | tr -d '\r'; }
set_line() { sed -i "${1}s|.*|$2\r|" "$ini"; }
toolbar_window() { toolbar=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1) && [ -n "$toolbar" ]; }
# Where the frame round window $1 stands: its inside's place on the screen less the frame's edges.
frame_at() {
    local info x y left right top bottom
    info=$(xwininfo -id "$1")
    x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    echo "$((x - left)),$((y - top))"
}
frame_is() { xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '=' && [ "$(frame_at "$1")" = "$2" ]; }
skips_taskbar() { xprop -id "$window" _NET_WM_STATE | grep -q '_NET_WM_STATE_SKIP_TASKBAR'; }

echo "case: a first start keeps its window off the taskbar"
start_player
skips_taskbar || fail "the window is on the taskbar: $(xprop -id "$window" _NET_WM_STATE)"
xdotool windowminimize "$window"
wait_for 30 is_iconic || fail "without a tray minimise should minimise (state: $(wm_state))"
xdotool windowmap "$window"
xdotool windowactivate "$window" 2>/dev/null || true
wait_for 30 is_shown || fail "the minimised window did not come back"
skips_taskbar || fail "the window came back onto the taskbar"
exit_with_ctrl_x
cp "$ini" "$work/first.ini"

echo "case: a floating toolbar is a tool window without a close"
set_line 13 dNone
set_line 14 600
set_line 15 300
start_player
wait_for 50 toolbar_window Options || fail "the floating Options toolbar did not show"
xprop -id "$toolbar" _NET_WM_WINDOW_TYPE | grep -q '= _NET_WM_WINDOW_TYPE_UTILITY' ||
    fail "not a tool window: $(xprop -id "$toolbar" _NET_WM_WINDOW_TYPE)"
wait_for 30 xprop -id "$toolbar" _NET_WM_ALLOWED_ACTIONS >/dev/null || fail "jwm named no actions"
actions=$(xprop -id "$toolbar" _NET_WM_ALLOWED_ACTIONS)
grep -q '_NET_WM_ACTION_MOVE' <<<"$actions" || fail "the toolbar cannot be moved: $actions"
grep -q '_NET_WM_ACTION_CLOSE' <<<"$actions" && fail "the window manager offers to close the toolbar: $actions"
exit_with_ctrl_x

# Each case: the lines it changes in the first start's file; then starts and exits four times.
cases=(
    "plain:"
    "rolled up:38=RollerUp"
    "smaller than it can be:8=100 9=50"
)
for entry in "${cases[@]}"; do
    name=${entry%%:*}
    echo "case: frames stay where they are stored, $name"
    cp "$work/first.ini" "$ini"
    set_line 6 200
    set_line 7 150
    set_line 13 dNone
    set_line 14 600
    set_line 15 300
    for change in ${entry#*:}; do set_line "${change%%=*}" "${change#*=}"; done
    for run in 1 2 3 4; do
        start_player
        wait_for 30 frame_is "$window" 200,150 ||
            fail "run $run: the window's frame is at $(frame_at "$window"), not 200,150"
        wait_for 50 toolbar_window Options || fail "run $run: the floating toolbar did not show"
        wait_for 30 frame_is "$toolbar" 600,300 ||
            fail "run $run: the toolbar's frame is at $(frame_at "$toolbar"), not 600,300"
        skips_taskbar || fail "run $run: the window is on the taskbar"
        exit_with_ctrl_x
        [ "$(line 6),$(line 7)" = 200,150 ] || fail "run $run wrote the window at $(line 6),$(line 7)"
        [ "$(line 14),$(line 15)" = 600,300 ] || fail "run $run wrote the toolbar at $(line 14),$(line 15)"
        [ "$run" -eq 1 ] || cmp -s "$ini" "$work/last.ini" ||
            fail "run $run wrote other bytes: $(diff <(tr -d '\r' <"$work/last.ini") <(tr -d '\r' <"$ini") | tr '\n' ' ')"
        cp "$ini" "$work/last.ini"
    done
done

echo "case: back from the tray, the window is still off the taskbar"
cp "$work/first.ini" "$ini"
trayer --edge top --align right --widthtype pixel --width 40 --heighttype pixel --height 24 \
    --SetDockType true --transparent false >/dev/null 2>&1 &
pids+=($!)
wait_for 50 xdotool search --class trayer >/dev/null || fail "trayer did not start"
icon_docked() { [ "$(shown_windows)" -eq 2 ]; }
start_player
wait_for 50 icon_docked || fail "the tray icon did not dock"
xdotool windowminimize "$window"
wait_for 30 is_withdrawn || fail "with a tray minimise should hide the window (state: $(wm_state))"
for candidate in $(xdotool search --class trayer); do
    eval "$(xdotool getwindowgeometry --shell "$candidate")"
    [ "$WIDTH" -eq 40 ] && break
done
[ "${WIDTH:-0}" -eq 40 ] || fail "trayer shows no panel"
xdotool mousemove $((X + WIDTH - 12)) $((Y + HEIGHT / 2)) click 1
wait_for 30 is_shown || fail "a click on the tray icon did not bring the window back"
skips_taskbar || fail "the window came back from the tray onto the taskbar"
exit_with_ctrl_x
echo "PASS"
