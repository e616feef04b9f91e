#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Exits over a config folder that cannot be written as it should. A FIFO at session.mpl neither
# blocks the write (nothing opens it) nor the exit: the session's box is answered and the
# program ends. A filter file that cannot be written offers to end without saving at once; its
# default, No, keeps the program running, and Yes ends it.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

config="$work/config/kestrova"
box_open() { [ "$(shown_windows)" -gt 1 ]; }
box_closed() { [ "$(shown_windows)" -eq 1 ]; }
ask_to_exit() {
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    xdotool key --clearmodifiers ctrl+x
    wait_for 50 box_open || fail "Ctrl+X showed no box ($(cat "$work/player.log"))"
}
# Expects the player gone within 5 s with exit code 0.
expect_ended() {
    wait_for 50 is_gone "$player" || fail "the program did not end within 5 s: $1"
    local code=0
    wait "$player" || code=$?
    [ "$code" -eq 0 ] || fail "exit code $code: $1"
}

echo "case: a FIFO at session.mpl is said once and the exit goes on"
mkdir -p "$config"
mkfifo "$config/session.mpl"
start_player
ask_to_exit
xdotool key Return
expect_ended "after the session's box was answered"
[ -p "$config/session.mpl" ] || fail "the FIFO was replaced"
[ -s "$config/Kesto.ini" ] || fail "the settings were not written"

echo "case: a folder at Kesto.flt offers to end without saving; No keeps, Yes ends"
rm -rf "$work/config"
start_player
mkdir -p "$config/Kesto.flt"
ask_to_exit
xdotool key Return
wait_for 50 box_closed || fail "the box did not close on Return"
is_gone "$player" && fail "the default answer, No, ended the program"
ask_to_exit
xdotool key --clearmodifiers alt+y
expect_ended "after Yes"
[ ! -e "$config/Kesto.ini" ] || fail "Kesto.ini was written although the filter file failed"
echo "PASS"
