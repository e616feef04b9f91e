#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under Xvfb on a private session bus: a playlist loaded with the keyboard plays
# to its end, and then `playerctl play` starts it again, naming the playing entry's caption; the
# window's volume is the bus's.
# Run it inside dbus-run-session.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
export GST_PLUGIN_FEATURE_RANK=fakeaudiosink:MAX
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || fail "not inside dbus-run-session"

ctl() { playerctl -p kestrova "$@" 2>/dev/null; }
ctl_gives() { local want=$1; shift; [ "$(ctl "$@")" = "$want" ]; }
is_status() { [ "$(ctl status)" = "$1" ]; }

write_wav 800 "$work/first.wav"
write_wav 800 "$work/second.wav"
printf 'Kestrova v1.1 PlayList File\r\nFirst Song\r\n%s\r\nSecond Song\r\n%s\r\n' \
    "$work/first.wav" "$work/second.wav" >"$work/two.mpl"

start_player
wait_for 50 is_status Stopped || fail "the player did not appear on the bus"
ctl loop None
wait_for 20 ctl_gives None loop || fail "loop None gave $(ctl loop)"

load_playlist "$work/two.mpl"
wait_for 30 title_is "Kestrova v1.1 [First Song]" || fail "the loaded playlist did not start"
wait_for 40 title_is "Kestrova v1.1 [Second Song]" || fail "the second entry did not follow"
wait_for 40 is_status Stopped || fail "the playlist did not end (status $(ctl status))"

echo "case: playerctl play starts the loaded playlist"
ctl play
wait_for 30 is_status Playing || fail "play did not start the playlist (status $(ctl status))"
[ "$(ctl metadata xesam:title)" = "First Song" ] || fail "title: $(ctl metadata xesam:title)"
wait_for 20 title_is "Kestrova v1.1 [First Song]" || fail "the window names another entry"

echo "case: the window's volume is the bus's: Volume Down is read and announced there"
dbus-monitor --session "type='signal',member='PropertiesChanged',path='/org/mpris/MediaPlayer2'" \
    >"$work/monitor.log" 2>&1 &
pids+=($!)
wait_for 50 grep -q 'member=NameLost' "$work/monitor.log" || fail "dbus-monitor did not start"
ctl_gives 1.000000 volume || fail "the full control reads $(ctl volume) on the bus"
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
xdotool key --clearmodifiers ctrl+minus
wait_for 30 ctl_gives 0.950000 volume || fail "Volume Down left the bus's Volume at $(ctl volume)"
announced_volume() { grep -A2 '"Volume"' "$work/monitor.log" | grep -q 'double 0.95'; }
wait_for 30 announced_volume || fail "Volume Down was not announced"
exit_with_ctrl_x
echo "all cases passed"
