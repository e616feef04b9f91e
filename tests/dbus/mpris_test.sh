#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop's own MPRIS clients (playerctl, busctl) drive the real player over a private
# session bus: each command reaches its handler, the properties read back right with the types
# the standard fixes, and each change is announced once, Position never.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

write_wav 20000 "$work/one two.wav"
write_wav 20000 "$work/second.wav"
write_wav 20000 "$work/third.wav"
# Sound under a name that only an encoded NUL would reach: "decoy.wav%00.mp3".
write_wav 20000 "$work/decoy.wav"

start_player
dbus-monitor --session "type='signal',member='PropertiesChanged',path='/org/mpris/MediaPlayer2'" \
    "type='signal',member='Seeked'" >"$work/monitor.log" 2>&1 &
pids+=($!)
# A monitor gives up the name it was given as it starts to watch.
wait_for 50 grep -q 'member=NameLost' "$work/monitor.log" || fail "dbus-monitor did not start"
signals() { grep -c 'member=PropertiesChanged' "$work/monitor.log" || true; }
seeks() { grep -c 'member=Seeked' "$work/monitor.log" || true; }
signals_reach() { [ "$(signals)" -ge "$1" ]; }
seeks_reach() { [ "$(seeks)" -ge "$1" ]; }
# Whether the last playback status announced is $1.
announced_status() {
    [ "$(grep -oE '"(Playing|Paused|Stopped)"' "$work/monitor.log" | tail -n1)" = "\"$1\"" ]
}
position_past() { awk -v a="$(ctl position)" -v b="$1" 'BEGIN { exit !(a > b) }'; }

echo "case: an empty playlist is stopped and cannot play"
[ "$(ctl status)" = "Stopped" ] || fail "status of an empty player: $(ctl status)"
[ "$(busctl --user get-property org.mpris.MediaPlayer2.kestrova /org/mpris/MediaPlayer2 \
    org.mpris.MediaPlayer2.Player CanPlay)" = "b false" ] || fail "CanPlay with no entries"

echo "case: open adds files as drops do, and the first plays"
ctl open "file://$work/one%20two.wav"
wait_for 50 is_status Playing || fail "OpenUri did not start the file (status $(ctl status))"
ctl open "file://$work/second.wav"
wait_for 30 ctl_gives second.wav metadata xesam:title || fail "title: $(ctl metadata xesam:title)"
[ "$(ctl metadata xesam:url)" = "file://$work/second.wav" ] || fail "url: $(ctl metadata xesam:url)"
[ "$(ctl metadata mpris:length)" = "20000000" ] || fail "length: $(ctl metadata mpris:length)"

echo "case: the types are the standard's: trackid o, length x, Position not announced"
metadata=$(busctl --user get-property org.mpris.MediaPlayer2.kestrova /org/mpris/MediaPlayer2 \
    org.mpris.MediaPlayer2.Player Metadata)
[[ $metadata == *'"mpris:trackid" o "/org/kestrova/Kestrova/Track/2"'* ]] || fail "trackid: $metadata"
[[ $metadata == *'"mpris:length" x 20000000'* ]] || fail "length type: $metadata"
busctl --user introspect org.mpris.MediaPlayer2.kestrova /org/mpris/MediaPlayer2 \
    org.mpris.MediaPlayer2.Player | grep -E '^\.Position ' | grep -q emits-change &&
    fail "Position is advertised as announced"
[ "$(busctl --user get-property org.mpris.MediaPlayer2.kestrova /org/mpris/MediaPlayer2 \
    org.mpris.MediaPlayer2 DesktopEntry)" = 's "org.kestrova.Kestrova"' ] || fail "DesktopEntry"

echo "case: a URI whose path holds an encoded NUL adds no row and opens nothing"
ctl open "file://$work/decoy.wav%00.mp3"
ctl open "file://$work/third.wav"
# Commands run in the order they came, so once the third file plays the NUL one was handled.
wait_for 30 ctl_gives "file://$work/third.wav" metadata xesam:url ||
    fail "url: $(ctl metadata xesam:url)"
[ "$(ctl metadata mpris:trackid | tr -d "'")" = "/org/kestrova/Kestrova/Track/3" ] ||
    fail "a row came before the third file: $(ctl metadata mpris:trackid)"
grep -q decoy "$work/monitor.log" && fail "the NUL's file was announced as playing"

echo "case: play-pause pauses, and again resumes where it was"
# A pause before the first sound is heard is a stop at the start, which the status calls Stopped.
wait_for 30 position_past 0.05 || fail "the third file did not start playing ($(ctl position))"
ctl play-pause
wait_for 20 is_status Paused || fail "play-pause did not pause (status $(ctl status))"
paused_at=$(ctl position)
# Nothing marks a paused entry's staying where it is but time going by.
sleep 0.5
[ "$(ctl position)" = "$paused_at" ] || fail "a paused entry moved"
ctl play-pause
wait_for 20 is_status Playing || fail "play-pause did not resume"
wait_for 30 position_past "$paused_at" || fail "resumed at $(ctl position), not after $paused_at"

echo "case: position 5+ moves five seconds on and is announced by Seeked alone"
wait_for 30 announced_status Playing || fail "the resume was not announced"
before_signals=$(signals)
before_seeks=$(seeks)
start=$(ctl position)
ctl position 5+
wait_for 30 seeks_reach $((before_seeks + 1)) || fail "the seek sent no Seeked"
awk -v a="$(ctl position)" -v b="$start" 'BEGIN { exit !(a >= b + 5 && a < b + 7) }' ||
    fail "position 5+ went from $start to $(ctl position)"
[ "$(seeks)" -eq $((before_seeks + 1)) ] || fail "Seeked sent $(($(seeks) - before_seeks)) times"
[ "$(signals)" -eq "$before_signals" ] || fail "a seek sent PropertiesChanged"

echo "case: next plays the next entry, wrapping round with the loop on"
ctl next
wait_for 30 ctl_gives "file://$work/one%20two.wav" metadata xesam:url ||
    fail "next gave $(ctl metadata xesam:url)"
is_status Playing || fail "next left the player $(ctl status)"

echo "case: SetPosition past the length does nothing, and to the length ends the entry"
set_position() {
    busctl --user call org.mpris.MediaPlayer2.kestrova /org/mpris/MediaPlayer2 \
        org.mpris.MediaPlayer2.Player SetPosition ox "$(ctl metadata mpris:trackid | tr -d "'")" "$1"
}
set_position 20000001 || fail "SetPosition was refused"
# The next command runs after it, so once that one has moved the entry this one was handled.
set_position 3000000 || fail "SetPosition was refused"
wait_for 30 seeks_reach $((before_seeks + 2)) || fail "SetPosition sent no Seeked"
[ "$(ctl metadata xesam:url)" = "file://$work/one%20two.wav" ] ||
    fail "past the length moved to $(ctl metadata xesam:url)"
set_position 20000000 || fail "SetPosition was refused"
wait_for 50 ctl_gives "file://$work/second.wav" metadata xesam:url ||
    fail "the end did not start the next entry ($(ctl metadata xesam:url), $(ctl position))"
is_status Playing || fail "the next entry is $(ctl status)"

echo "case: loop and shuffle reach their toggles, one PropertiesChanged each"
[ "$(ctl loop)" = "Playlist" ] || fail "loop starts as $(ctl loop)"
before_signals=$(signals)
ctl loop None
wait_for 20 ctl_gives None loop || fail "loop None gave $(ctl loop)"
wait_for 30 signals_reach $((before_signals + 1)) || fail "loop None was not announced"
tail -n 8 "$work/monitor.log" | grep -q '"LoopStatus"' || fail "the signal did not name LoopStatus"
ctl loop Playlist
wait_for 20 ctl_gives Playlist loop || fail "loop Playlist gave $(ctl loop)"
# One sender's messages keep their order on the bus, so once the second change's announcement is
# in, any repeat of the first's would be too.
wait_for 30 signals_reach $((before_signals + 2)) || fail "loop Playlist was not announced"
[ "$(signals)" -eq $((before_signals + 2)) ] ||
    fail "two loop changes sent $(($(signals) - before_signals)) signals"
ctl shuffle On
wait_for 20 ctl_gives On shuffle || fail "shuffle On gave $(ctl shuffle)"
ctl shuffle Off
wait_for 20 ctl_gives Off shuffle || fail "shuffle Off gave $(ctl shuffle)"

echo "case: stop goes back to the start, stopped"
ctl stop
wait_for 20 is_status Stopped || fail "stop left $(ctl status)"
[ "$(ctl position)" = "0.000000" ] || fail "stopped at $(ctl position)"

grep -q '"Position"' "$work/monitor.log" && fail "Position was announced"
quit_player
[ -f "$work/config/kestrova/session.mpl" ] || fail "the session was not kept"
grep -q decoy "$work/config/kestrova/session.mpl" && fail "the NUL's row went into the session"

echo "case: with no bus to reach the player runs as before"
DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus" "$binary" >>"$work/player.log" 2>&1 &
player=$!
pids+=("$player")
# What is shown is that the player does not end: nothing marks that but a while going by.
sleep 2
kill -0 "$player" 2>/dev/null || fail "the player ended without a bus"
echo "all cases passed"
