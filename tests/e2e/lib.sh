# SPDX-License-Identifier: GPL-3.0-or-later
# What every end-to-end script shares: a private X display with a small window manager, a work
# folder that goes away with the script, and the player started over its own config folder.
# Source it with the player binary as $1.
source "$(dirname "${BASH_SOURCE[0]}")/../support/script_base.sh"

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
wait_for 100 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"
display_answers() { xprop -root >/dev/null 2>&1; }
wait_for 100 display_answers || fail "the display $DISPLAY does not answer: $(cat "$work/xvfb.log")"
# A window manager without a tray of its own, so each case chooses whether there is one.
printf '<?xml version="1.0"?>\n<JWM></JWM>\n' >"$work/jwmrc"
jwm -f "$work/jwmrc" >"$work/jwm.log" 2>&1 &
pids+=($!)
# A window manager names its check window on the root once it manages the screen.
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_for 100 wm_running || fail "jwm did not start: $(cat "$work/jwm.log")"

mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"

# Words put before the binary when it is started (env settings, say); empty by default.
launch_with=()
start_player() {
    XDG_CONFIG_HOME="$work/config" "${launch_with[@]}" "$binary" >"$work/player.log" 2>&1 &
    player=$!
    pids+=("$player")
    wait_for 100 find_window || fail "no window titled 'Kestrova v1.1' appeared"
}
find_window() { window=$(xdotool search --onlyvisible --name '^Kestrova v1\.1$' 2>/dev/null | head -n1) && [ -n "$window" ]; }
wm_state() { xprop -id "$window" WM_STATE 2>/dev/null | sed -n 's/.*window state: //p'; }
is_iconic() { [ "$(wm_state)" = "Iconic" ]; }
is_withdrawn() { local s; s=$(wm_state); [ -z "$s" ] || [ "$s" = "Withdrawn" ]; }
is_shown() { [ "$(wm_state)" = "Normal" ]; }
# Whether the window manager has put its frame round the window.
is_framed() { xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; }
# The player's windows on screen: the main window, and a menu or dialog while one is open.
shown_windows() { xdotool search --onlyvisible --pid "$player" 2>/dev/null | wc -l; }
menu_open() { [ "$(shown_windows)" -gt 1 ]; }
menu_closed() { [ "$(shown_windows)" -eq 1 ]; }

exit_with_ctrl_x() {
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    xdotool key --clearmodifiers ctrl+x
    wait_for 50 is_gone "$player" || fail "Ctrl+X did not end the program within 5 s"
    local code=0
    wait "$player" || code=$?
    [ "$code" -eq 0 ] || fail "exit code $code after Ctrl+X"
}


source "$(dirname "${BASH_SOURCE[0]}")/../support/write_wav.sh"
title() { xdotool getwindowname "$window" 2>/dev/null; }
title_is() { [ "$(title)" = "$1" ]; }

dialog_is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$dialog" ]; }
load_playlist() {
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    xdotool key --clearmodifiers ctrl+l
    wait_for 50 xdotool search --onlyvisible --name '^Open PlayList$' >/dev/null ||
        fail "Ctrl+L opened no 'Open PlayList' dialog"
    dialog=$(xdotool search --onlyvisible --name '^Open PlayList$' | head -n1)
    wait_for 30 dialog_is_active || fail "the 'Open PlayList' dialog did not take the keyboard"
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 5 "$1"
    xdotool key Return
}
