#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The session and the run marker live in $XDG_STATE_HOME/kestrova, the settings in the config
# folder: a run leaves its session in the state folder and none in the config folder, and a start
# that finds an earlier release's session and marker in the config folder moves them and brings
# the session back.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
export XDG_STATE_HOME="$work/state"
config="$work/config/kestrova"
state="$work/state/kestrova"
write_wav 30000 "$work/one.wav"

echo "case: a run keeps its session in the state folder"
start_player "$work/one.wav"
wait_for 30 ctl_gives "file://$work/one.wav" metadata xesam:url || fail "the file is not playing"
[ -f "$state/Kestrova.running" ] || fail "the run is not marked in the state folder"
quit_player
[ -f "$state/session.mpl" ] || fail "no session.mpl in $state"
grep -q "$work/one.wav" "$state/session.mpl" || fail "the session does not hold the file"
[ ! -e "$state/Kestrova.running" ] || fail "the clean end left the marker"
for name in session.mpl Kestrova.running; do
    [ ! -e "$config/$name" ] || fail "$name is in the config folder"
done
[ -f "$config/Kesto.ini" ] || fail "the settings are not in the config folder"
[ ! -e "$state/Kesto.ini" ] || fail "the settings went to the state folder"

echo "case: an earlier release's session and marker move to the state folder and come back"
# The session the first run kept, as an earlier release would have left it after a crash.
mv "$state/session.mpl" "$config/session.mpl"
printf '1\r\n' >"$config/Kestrova.running"
rm -rf "$state"
start_player
# After a run that did not end cleanly the session comes back and waits: Play starts its entry.
ctl play
wait_for 30 ctl_gives "file://$work/one.wav" metadata xesam:url ||
    fail "the moved session did not come back: $(ctl metadata xesam:url)"
for name in session.mpl Kestrova.running; do
    [ ! -e "$config/$name" ] || fail "$name stayed in the config folder"
done
[ -f "$state/Kestrova.running" ] || fail "the marker is not in the state folder"
quit_player
grep -q "$work/one.wav" "$state/session.mpl" || fail "the session in the state folder lost its entry"
[ ! -e "$config/session.mpl" ] || fail "the exit wrote session.mpl to the config folder"
echo "all cases passed"
