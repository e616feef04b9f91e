#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop ends programs with SIGTERM at logout, a terminal with SIGINT or SIGHUP. Each runs
# the program's own close, so the filter and settings files are written whole; an open dialog
# does not stop it; and a config folder that cannot be written does not keep the program alive.
# The session file is kept whole beside them.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
# A shell starts background jobs with SIGINT ignored, which the program rightly keeps; give the
# player the default actions, as a desktop or a terminal would.
launch_with=(env --default-signal=INT,HUP,TERM)

expected="$work/expected.flt"
for ext in wav mid midi mpeg au rmi mp2 mp3 avi mov movie aif aiff m1v icv lma la; do
    printf '%s\r\n' "$ext"
done >"$expected"
filter="$work/config/kestrova/Kesto.flt"

# Sends the signal $1 and expects the player gone within 5 s with exit code $2.
end_with() {
    kill -"$1" "$player"
    wait_for 50 is_gone "$player" || fail "SIG$1 did not end the program within 5 s"
    local code=0
    wait "$player" || code=$?
    [ "$code" -eq "$2" ] || fail "exit code $code after SIG$1, not $2 ($(cat "$work/player.log"))"
}
no_leftovers() {
    local extra
    extra=$(find "$work/config" -mindepth 2 ! -name Kesto.flt ! -name Kesto.ini ! -name session.mpl)
    [ -z "$extra" ] || fail "left behind: $extra"
}
# The session kept at the close: a whole one (its first line counts the bytes that follow) of
# the empty playlist; and the settings file, once there is one, of its 40 lines.
session="$work/config/kestrova/session.mpl"
others_whole() {
    local header
    header=$(head -n1 "$session" | tr -d '\r')
    [ "$header" = "Kestrova v1.1 Session entries=0 bytes=0 row=-1 position=0 playing=0" ] &&
        [ "$(stat -c %s "$session")" -eq $((${#header} + 2)) ] ||
        fail "the session after SIG$1 is not whole: $(od -c "$session" | head -n3)"
    local ini="$work/config/kestrova/Kesto.ini"
    [ ! -e "$ini" ] || [ "$(tr -cd '\n' <"$ini" | wc -c)" -eq 40 ] ||
        fail "Kesto.ini after SIG$1 does not have its 40 lines"
}

for sig in TERM INT HUP; do
    echo "case: SIG$sig writes Kesto.flt whole and ends"
    rm -rf "$work/config"
    start_player
    end_with "$sig" 0
    cmp -s "$filter" "$expected" || fail "Kesto.flt after SIG$sig is not the built-in list"
    others_whole "$sig"
    no_leftovers
done

echo "case: SIGTERM while the open dialog waits for an answer"
rm -rf "$work/config"
start_player
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
xdotool key --clearmodifiers ctrl+l
wait_for 50 xdotool search --onlyvisible --name '^Open PlayList$' >/dev/null ||
    fail "Ctrl+L opened no 'Open PlayList' dialog"
end_with TERM 0
cmp -s "$filter" "$expected" || fail "Kesto.flt is not the built-in list"

echo "case: SIGTERM ends the program when the config folder cannot be written"
rm -rf "$work/config"
mkdir -p "$work/config"
echo "in the way" >"$work/config/kestrova"
start_player
end_with TERM 1
grep -q "Cannot create file $work/config/kestrova/Kesto.flt" "$work/player.log" ||
    fail "the failed save was not reported: $(cat "$work/player.log")"
[ "$(cat "$work/config/kestrova")" = "in the way" ] || fail "the file in the way was changed"
echo "PASS"
