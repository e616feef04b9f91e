#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Preferences on the real program: "Restore the last session at start", ticked in the dialog that
# the Edit menu opens, is kept at Exit, and the next start brings the list and its row back and
# plays on. Without the tick an Exit and a start bring nothing back.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
export GST_PLUGIN_FEATURE_RANK=fakeaudiosink:MAX
config="$work/config/kestrova"

write_wav 1000 "$work/first.wav"
write_wav 60000 "$work/second.wav"
printf 'Kestrova v1.1 PlayList File\r\nFirst Song\r\n%s\r\nSecond Song\r\n%s\r\n' \
    "$work/first.wav" "$work/second.wav" >"$work/two.mpl"

preferences_shown() { xdotool search --onlyvisible --name '^Preferences$' >/dev/null 2>&1; }
# Opens Preferences from the Edit menu (the menu bar's second item; its last item) and ticks the
# sixth control: Gapless, ReplayGain, the pre-amp, the volume step, Previous, then Restore.
tick_restore_in_preferences() {
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    xdotool mousemove --sync --window "$window" 75 10 click 1
    wait_for 30 menu_open || fail "a click on Edit opened no menu"
    xdotool key Up Return
    wait_for 50 preferences_shown || fail "the Edit menu's last item opened no Preferences"
    xdotool key Tab Tab Tab Tab Tab space
    xdotool key Escape
    wait_for 30 eval '! preferences_shown' || fail "Escape did not close Preferences"
}

# Plays the list to its second entry, which is then the current row.
play_to_second_entry() {
    load_playlist "$work/two.mpl"
    wait_for 50 title_is "Kestrova v1.1 [Second Song]" ||
        fail "the second entry did not start ($(title))"
}

echo "case: without the choice, an Exit and a start bring nothing back"
start_player
play_to_second_entry
exit_with_ctrl_x
start_player
# What is shown is that nothing comes back: nothing marks that but a while going by.
sleep 1.5
title_is "Kestrova v1.1" || fail "something came back without the choice: $(title)"
exit_with_ctrl_x

echo "case: Restore the last session at start, ticked in Preferences, brings the list and row back"
rm -rf "$work/config"
start_player
play_to_second_entry
tick_restore_in_preferences
exit_with_ctrl_x
grep -qx 'Restore=true' "$config/Kestrova.conf" ||
    fail "the choice was not kept: $(cat "$config/Kestrova.conf" 2>/dev/null)"
start_player
wait_for 50 title_is "Kestrova v1.1 [Second Song]" ||
    fail "the list and its row did not come back playing ($(title))"
exit_with_ctrl_x
head -n1 "$config/session.mpl" | grep -q ' row=1 ' ||
    fail "the session kept is not the restored list at its row: $(head -n1 "$config/session.mpl")"
echo "PASS"
