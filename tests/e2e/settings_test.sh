#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program keeps its settings in Kesto.ini: a first start on an empty config folder,
# the browser hidden with Ctrl+E and loop off, shuffle on from the Sequence menu, then Ctrl+X,
# writes the 40 lines; a second start comes up from them and writes the same bytes again.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

ini="$work/config/kestrova/Kesto.ini"
line() { sed -n "${1}p" "$ini" | tr -d '\r'; }
# Opens the main menu's Sequence menu and runs its item `downs` places below the first. The keys
# reach the window in the order they are sent; only the menu's coming and going takes its time.
sequence_item() {
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    xdotool key --clearmodifiers alt
    xdotool key Right Right Return
    wait_for 30 menu_open || fail "the Sequence menu did not open"
    for _ in $(seq "$1"); do xdotool key Down; done
    xdotool key Return
    wait_for 30 menu_closed || fail "the Sequence menu did not close"
}
check_forty_lines() {
    [ "$(tr -dc '\r' <"$ini" | wc -c)" -eq 40 ] || fail "Kesto.ini does not hold 40 CRs"
    [ "$(tr -dc '\n' <"$ini" | wc -c)" -eq 40 ] || fail "Kesto.ini does not hold 40 LFs"
    [ "$(grep -c $'\r$' "$ini")" -eq 40 ] || fail "not every line of Kesto.ini ends with CR LF"
    [ "$(line 1)" = "Kestrova v1.1 Release 1.1.2.0 ConfigFile" ] || fail "header: '$(line 1)'"
}

echo "case: first start, browser hidden, loop off, shuffle on"
[ ! -e "$work/config" ] || fail "the config folder is not empty"
start_player
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
xdotool key --clearmodifiers ctrl+e
sequence_item 5 # Loop
sequence_item 4 # Shuffle
exit_with_ctrl_x
[ -f "$ini" ] || fail "no Kesto.ini was written"
check_forty_lines
[ "$(line 10)" = "PInVisible" ] || fail "line 10 is '$(line 10)', not PInVisible"
[ "$(line 33)" = "NoLoop" ] || fail "line 33 is '$(line 33)', not NoLoop"
[ "$(line 34)" = "Shuffle" ] || fail "line 34 is '$(line 34)', not Shuffle"
[ "$(line 27)" = "FormVisible" ] || fail "line 27 is '$(line 27)'"
cp "$ini" "$work/first.ini"

echo "case: second start from the file"
start_player
wait_for 30 is_shown || fail "the second start did not show the window"
# The frame's moves reach the window before the keys sent after them, so the exit stores where
# the window came to rest.
wait_for 30 is_framed || fail "the second start's window got no frame"
exit_with_ctrl_x
check_forty_lines
cmp -s "$ini" "$work/first.ini" ||
    fail "the second exit wrote other bytes: $(diff <(tr -d '\r' <"$work/first.ini") <(tr -d '\r' <"$ini") | tr '\n' ' ')"
echo "PASS"
