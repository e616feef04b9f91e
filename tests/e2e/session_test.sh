#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The session survives kills. kill -TERM runs the close, which keeps it whole. After a kill -KILL the next start brings the playlist and its row
# back and plays nothing. Kills at random moments while a 100,000-entry playlist is edited and
# kept never leave a torn session file (each one read afterwards is a whole playlist of the same
# entries, in the order before or after an edit) nor a temporary file.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
export GST_PLUGIN_FEATURE_RANK=fakeaudiosink:MAX
config="$work/config/kestrova"
session="$config/session.mpl"
marker="$config/Kestrova.running"

# Whether $1 is a whole session file of $2 entries: its first line counts the entries and bytes
# that follow, and the entries are that many caption and path lines.
session_whole() {
    local file=$1 count=$2 header entries bytes lines size
    header=$(head -n1 "$file" | tr -d '\r')
    [[ "$header" =~ ^Kestrova\ v1\.1\ Session\ entries=([0-9]+)\ bytes=([0-9]+)\ row=-?[0-9]+\ position=[0-9]+\ playing=[01]$ ]] ||
        { echo "first line: $header" >&2; return 1; }
    entries=${BASH_REMATCH[1]} bytes=${BASH_REMATCH[2]}
    size=$(($(stat -c %s "$file") - ${#header} - 2))
    lines=$(($(wc -l <"$file") - 1))
    [ "$entries" -eq "$count" ] && [ "$bytes" -eq "$size" ] && [ "$lines" -eq $((2 * count)) ] ||
        { echo "entries $entries of $count, bytes $bytes of $size, lines $lines" >&2; return 1; }
}
session_row() { head -n1 "$session" | sed -n 's/.* row=\(-\{0,1\}[0-9]*\) .*/\1/p'; }
no_temporary_files() {
    local extra
    extra=$(find "$config" -name '.~*' -o -name '*.lock' -o -name '*.tmp')
    [ -z "$extra" ] || fail "left behind: $extra"
}
kill_player() {
    kill -KILL "$player"
    wait "$player" 2>/dev/null || true
}

echo "case: kill -TERM keeps the playing list whole beside the filter and ends the run cleanly"
write_wav 1000 "$work/first.wav"
write_wav 20000 "$work/second.wav"
printf 'Kestrova v1.1 PlayList File\r\nFirst Song\r\n%s\r\nSecond Song\r\n%s\r\n' \
    "$work/first.wav" "$work/second.wav" >"$work/two.mpl"
start_player
load_playlist "$work/two.mpl"
wait_for 30 title_is "Kestrova v1.1 [First Song]" || fail "the first entry did not start ($(title))"
kill -TERM "$player"
code=0
wait "$player" || code=$?
[ "$code" -eq 0 ] || fail "exit code $code after SIGTERM"
session_whole "$session" 2 || fail "the session after SIGTERM is not whole"
head -n1 "$session" | grep -q ' playing=1' || fail "the session does not say it was playing"
[ -s "$config/Kesto.flt" ] || fail "no Kesto.flt after SIGTERM"
[ ! -e "$config/Kesto.ini" ] || [ "$(tr -cd '\n' <"$config/Kesto.ini" | wc -c)" -eq 40 ] ||
    fail "Kesto.ini after SIGTERM does not have its 40 lines"
[ ! -e "$marker" ] || fail "a close by SIGTERM left the marker"
no_temporary_files

echo "case: after kill -KILL the next start brings the list and row back and plays nothing"
rm -rf "$work/config"
start_player
load_playlist "$work/two.mpl"
wait_for 50 title_is "Kestrova v1.1 [Second Song]" || fail "the second entry did not start ($(title))"
# Kept about 2 s after the last change: the current row moved to the second entry.
wait_for 50 eval '[ -f "$session" ] && [ "$(session_row)" = 1 ]' ||
    fail "the session was not kept: $(head -n1 "$session" 2>/dev/null)"
[ -f "$marker" ] || fail "the run under way has no marker"
kill_player
start_player
# What is shown is that nothing starts: nothing marks that but a while going by.
sleep 1.5
title_is "Kestrova v1.1" || fail "something plays after the kill: $(title)"
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
xdotool key --clearmodifiers F7
wait_for 30 title_is "Kestrova v1.1 [Second Song]" ||
    fail "Play did not start the restored row ($(title))"
exit_with_ctrl_x
session_whole "$session" 2 || fail "the session kept at exit is not the restored list"
[ ! -e "$marker" ] || fail "a clean exit left the marker"

echo "case: 50 kills while a 100,000-entry playlist is edited and kept"
rm -rf "$work/config"
mkdir -p "$config"
count=100000
awk -v n=$count -v dir="$work/big" 'BEGIN {
    printf "Kestrova v1.1 PlayList File\r\n"
    for (i = 0; i < n; i++) printf "Entry %06d\r\n%s/%06d.wav\r\n", i, dir, i
}' >"$work/big.mpl"
# Made into a session of the program's own, row 0 current, by a first run that keeps it.
body_bytes=$(($(stat -c %s "$work/big.mpl") - 29))
{
    printf 'Kestrova v1.1 Session entries=%d bytes=%d row=0 position=0 playing=0\r\n' \
        $count "$body_bytes"
    tail -c +30 "$work/big.mpl"
} >"$session"
session_whole "$session" $count || fail "the test's own session file is not whole"
expected_entries=$(tail -n +2 "$session" | LC_ALL=C sort | md5sum)
printf '[Session]\nRestore=true\n' >"$config/Kestrova.conf"
for round in $(seq 50); do
    start_player
    # A kill between naming the new copy and renaming it into place may leave that copy; the
    # next start removes it before anything else.
    no_temporary_files
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    # Each Ctrl+Z moves the current entry one place on; the save follows 2 s after the last.
    xdotool key --clearmodifiers ctrl+z ctrl+z ctrl+z
    # Half of the kills land around the moment the save is due, the others anywhere.
    if ((round % 2)); then
        delay=$((1900 + RANDOM % 600))
    else
        delay=$((RANDOM % 3000))
    fi
    # The time until the kill is the case itself, not a wait for anything.
    sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
    kill_player
    session_whole "$session" $count || fail "round $round (kill after $delay ms): torn session"
    [ "$(tail -n +2 "$session" | LC_ALL=C sort | md5sum)" = "$expected_entries" ] ||
        fail "round $round: the session holds other entries than the playlist had"
done
start_player
no_temporary_files
exit_with_ctrl_x
moved=$(session_row)
[ "$moved" -gt 0 ] || fail "no edit was ever kept (row $moved)"
echo "the current entry was moved to row $moved over the rounds"
echo "PASS"
