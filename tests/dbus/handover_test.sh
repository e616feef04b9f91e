#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a second start, the command line and the bus hand the real player: what it cannot take
# (help, the version, a mistaken option, a type the filter refuses) leaves what plays playing;
# file URIs, playlist files and files are taken, and the new entry plays. The bus's Volume is the
# window's volume control. Run it inside dbus-run-session.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

mkdir -p "$work/media/sub"
write_wav 60000 "$work/media/first.wav"
write_wav 60000 "$work/media/by uri.wav"
write_wav 60000 "$work/media/listed.wav"
write_wav 60000 "$work/media/sub/later.wav"
# Sound, but of a type the built-in filter does not take.
write_wav 60000 "$work/media/song.flac"
printf '#EXTM3U\n%s\n%s\n' "$work/media/listed.wav" "$work/media/first.wav" >"$work/media/list.m3u"

url_is() { [ "$(ctl metadata xesam:url)" = "$1" ]; }
# Fails unless first.wav still plays, after the step named $1.
still_plays() {
    sleep 0.5
    is_status Playing || fail "$1 stopped what played (status $(ctl status))"
    url_is "file://$work/media/first.wav" || fail "$1 changed what plays: $(ctl metadata xesam:url)"
}

(cd "$work/media" && exec "$binary" ./sub/../first.wav >>"$work/player.log" 2>&1) &
player=$!
pids+=("$player")
wait_for 150 on_bus || fail "the player did not appear on the bus"
wait_for 50 is_status Playing || fail "the file of the command line does not play"
url_is "file://$work/media/first.wav" || fail "the cleaned name was not played: $(ctl metadata xesam:url)"

echo "case: --help, --version and a mistaken option end the second start and reach nobody"
out=$("$binary" --help) || fail "--help ended with $?"
grep -q '^Usage: kestrova' <<<"$out" || fail "--help printed: $out"
grep -q 'second start' <<<"$out" || fail "--help does not say what a second start does"
still_plays "--help"
out=$("$binary" --version) || fail "--version ended with $?"
[ "$(head -n1 <<<"$out")" = "Kestrova 1.1" ] || fail "--version printed: $out"
grep -q '^Qt 6\.' <<<"$out" || fail "--version names no Qt: $out"
grep -q '^GStreamer 1\.' <<<"$out" || fail "--version names no GStreamer: $out"
still_plays "--version"
code=0
err=$("$binary" --no-such-option "$work/media/listed.wav" 2>&1 >/dev/null) || code=$?
[ "$code" -eq 2 ] || fail "an unknown option ended with $code, not 2"
grep -q "unknown option '--no-such-option'" <<<"$err" || fail "the error said: $err"
still_plays "an unknown option"

echo "case: a type the filter refuses, from a second start and from the bus, changes nothing"
"$binary" "$work/media/song.flac" || fail "the start with song.flac ended with $?"
still_plays "a second start with song.flac"
ctl open "file://$work/media/song.flac"
still_plays "OpenUri of song.flac"
busctl --user call org.kestrova.Kestrova /org/kestrova/Kestrova org.freedesktop.Application \
    Open 'asa{sv}' 1 "file://$work/media/song.flac" 0 || fail "Open was refused"
still_plays "Open of song.flac"

echo "case: a file URI on the command line is decoded and plays"
"$binary" "file://$work/media/by%20uri.wav" || fail "the start with a URI ended with $?"
wait_for 50 url_is "file://$work/media/by%20uri.wav" ||
    fail "the URI's file does not play: $(ctl metadata xesam:url)"

echo "case: a playlist file loads as Load PlayList loads it and starts"
"$binary" "$work/media/list.m3u" || fail "the start with a playlist ended with $?"
wait_for 50 url_is "file://$work/media/listed.wav" ||
    fail "the playlist's first entry does not play: $(ctl metadata xesam:url)"
is_status Playing || fail "the playlist does not play"

echo "case: a folder handed over plays its first file"
"$binary" "$work/media/sub" || fail "the start with a folder ended with $?"
wait_for 50 url_is "file://$work/media/sub/later.wav" ||
    fail "the folder's file does not play: $(ctl metadata xesam:url)"

echo "case: the bus's Volume is the volume control's, and a write is announced"
dbus-monitor --session "type='signal',member='PropertiesChanged',path='/org/mpris/MediaPlayer2'" \
    >"$work/monitor.log" 2>&1 &
pids+=($!)
wait_for 50 grep -q 'member=NameLost' "$work/monitor.log" || fail "dbus-monitor did not start"
ctl volume 0.4
wait_for 30 ctl_gives 0.400000 volume || fail "Volume reads $(ctl volume) after a write of 0.4"
announced_volume() { grep -A2 '"Volume"' "$work/monitor.log" | grep -q 'double 0.4'; }
wait_for 30 announced_volume || fail "the write was not announced: $(cat "$work/monitor.log")"
ctl volume 3
wait_for 30 ctl_gives 1.000000 volume || fail "Volume reads $(ctl volume) after a write of 3"
ctl volume 0.25
wait_for 30 ctl_gives 0.250000 volume || fail "Volume reads $(ctl volume) after a write of 0.25"
quit_player
grep -q '^Volume=25$' "$work/config/kestrova/Kestrova.conf" ||
    fail "the control did not keep the bus's volume: $(cat "$work/config/kestrova/Kestrova.conf")"
echo "all cases passed"
