#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# One player per session: starts made at the same moment, each with its own files, leave one
# process whose playlist holds every file, each start's files together and in their order, with
# the names' bytes as they were given, relative names taken from the folder they were given in.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

# The file URI of a path's raw bytes, every byte but unreserved ones and "/" percent-encoded.
uri_of() { /usr/bin/python3 -c 'import sys, urllib.parse, os; print("file://" + urllib.parse.quote(os.fsencode(sys.argv[1]), safe="/"))' "$1"; }

# Prints the URL of each of the playlist's first $1 entries, in order. Shuffle on and off clears
# the selection, so Next starts at the first row and then walks one row at a time.
url_is_not() { [ "$(ctl metadata xesam:url)" != "$1" ]; }
playlist_urls() {
    local count=$1 last
    ctl shuffle On
    wait_for 20 ctl_gives On shuffle || fail "shuffle On gave $(ctl shuffle)"
    ctl shuffle Off
    wait_for 20 ctl_gives Off shuffle || fail "shuffle Off gave $(ctl shuffle)"
    last=$(ctl metadata xesam:url)
    for _ in $(seq "$count"); do
        ctl next
        wait_for 30 url_is_not "$last" || fail "next did not move on from $last"
        last=$(ctl metadata xesam:url)
        echo "$last"
    done
}

mkdir -p "$work/media/sub"
names=("plain.wav" "with space.wav" "hash#tag.wav" "per%41cent.wav" "br[a]ck.wav"
       $'caf\xe9.wav' "n7.wav" "n8.wav" "n9.wav")
for name in "${names[@]}"; do write_wav 30000 "$work/media/$name"; done
write_wav 30000 "$work/media/sub/rel.wav"
for n in 1 2 3; do write_wav 30000 "$work/media/group$n.wav"; done
# Sound under a name that only an encoded NUL would reach: "decoy.wav%00.mp3".
write_wav 30000 "$work/media/decoy.wav"

echo "case: ten starts at once give one player holding all ten files"
starters=()
for name in "${names[@]}"; do
    "$binary" "$work/media/$name" >>"$work/player.log" 2>&1 &
    starters+=($!)
done
# One of the ten from another folder, with a relative name.
(cd "$work/media/sub" && exec "$binary" rel.wav >>"$work/player.log" 2>&1) &
starters+=($!)
pids+=("${starters[@]}")
alive() { local n=0; for p in "${starters[@]}"; do kill -0 "$p" 2>/dev/null && n=$((n + 1)); done; echo $n; }
one_left() { [ "$(alive)" -eq 1 ]; }
wait_for 200 one_left || fail "$(alive) processes still run"
for p in "${starters[@]}"; do
    if kill -0 "$p" 2>/dev/null; then player=$p; else wait "$p" || fail "a later start ended with $?"; fi
done
owner=$(busctl --user status org.kestrova.Kestrova 2>/dev/null | sed -n 's/^PID=//p')
[ "$owner" = "$player" ] || fail "the bus name is owned by '$owner', the running player is $player"
wait_for 50 is_status Playing || fail "nothing plays"

echo "case: an Open whose URI holds an encoded NUL adds no row and opens nothing"
dbus-monitor --session "type='signal',member='PropertiesChanged',path='/org/mpris/MediaPlayer2'" \
    >"$work/monitor.log" 2>&1 &
pids+=($!)
# A monitor gives up the name it was given as it starts to watch.
wait_for 50 grep -q 'member=NameLost' "$work/monitor.log" || fail "dbus-monitor did not start"
busctl --user call org.kestrova.Kestrova /org/kestrova/Kestrova org.freedesktop.Application \
    Open 'asa{sv}' 1 "$(uri_of "$work/media/decoy.wav")%00.mp3" 0 ||
    fail "Open with a NUL was refused by the bus"
# The next start's files come after it in order, so once they play the NUL one was handled; the
# playlist's walk below shows no row came with it.

echo "case: a later start's three files join together and in order"
"$binary" "$work/media/group1.wav" "$work/media/group2.wav" "$work/media/group3.wav" ||
    fail "the start with three files ended with $?"
# Files given to the running player are added as a drop adds them: the first of them plays.
wait_for 50 ctl_gives "$(uri_of "$work/media/group1.wav")" metadata xesam:url ||
    fail "the three files did not reach the running player ($(ctl metadata xesam:url))"
kill -0 "$player" || fail "the player is gone"
grep -q decoy "$work/monitor.log" && fail "the NUL's file was announced as playing"

expected=()
for name in "${names[@]}"; do expected+=("$(uri_of "$work/media/$name")"); done
expected+=("$(uri_of "$work/media/sub/rel.wav")")
group=()
for n in 1 2 3; do group+=("$(uri_of "$work/media/group$n.wav")"); done
mapfile -t seen < <(playlist_urls 13)
[ "$(printf '%s\n' "${seen[@]}" | sort)" = "$(printf '%s\n' "${expected[@]}" "${group[@]}" | sort)" ] ||
    fail "the playlist holds: $(printf '\n  %s' "${seen[@]}")"
[ "$(printf '%s\n' "${seen[@]:10:3}")" = "$(printf '%s\n' "${group[@]}")" ] ||
    fail "the three files are not last, together and in order: $(printf '\n  %s' "${seen[@]}")"

echo "case: a start with no files brings the running player forward and ends"
"$binary" || fail "a start with no files ended with $?"
kill -0 "$player" || fail "the player is gone"
quit_player
[ -f "$work/config/kestrova/session.mpl" ] || fail "the session was not kept"
grep -q decoy "$work/config/kestrova/session.mpl" && fail "the NUL's row went into the session"
echo "all cases passed"
