#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SIGTERM at random moments of the long work a large playlist brings, on a busy machine: while a
# kept session of 100,000 entries comes back and starts to play, while a 100,000-entry playlist
# file loads over it, while a folder tree of 100,000 files is added, and right after the whole
# list was cleared. Every run ends as a logout's end does: exit code 0, within a bounded time,
# with the session, the filter and the settings written whole and the run marked as ended cleanly.
# Whatever threads the work left running, the end neither crashes nor hangs.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
export GST_PLUGIN_FEATURE_RANK=fakeaudiosink:MAX
# A shell starts background jobs with SIGINT ignored; give the player the default actions.
launch_with=(env --default-signal=INT,HUP,TERM)
runs=${KESTROVA_STRESS_RUNS:-40}
config="$work/config/kestrova"
session="$config/session.mpl"

# 100 folders of 1,000 files each; the first file of all is real sound, so what starts opens it.
count=100000
tree="$work/tree"
for d in $(seq -w 0 99); do
    mkdir -p "$tree/d$d"
    (cd "$tree/d$d" && seq -f '%04g.wav' 0 999 | xargs touch)
done
write_wav 30000 "$tree/d00/0000.wav"
awk -v dir="$tree" 'BEGIN {
    printf "Kestrova v1.1 PlayList File\r\n"
    for (d = 0; d < 100; d++) for (f = 0; f < 1000; f++)
        printf "Entry %02d-%04d\r\n%s/d%02d/%04d.wav\r\n", d, f, dir, d, f
}' >"$work/big.mpl"
body_bytes=$(($(stat -c %s "$work/big.mpl") - 29))
{
    printf 'Kestrova v1.1 Session entries=%d bytes=%d row=0 position=0 playing=1\r\n' \
        $count "$body_bytes"
    tail -c +30 "$work/big.mpl"
} >"$work/session.mpl"

expected_filter="$work/expected.flt"
for ext in wav mid midi mpeg au rmi mp2 mp3 avi mov movie aif aiff m1v icv lma la; do
    printf '%s\r\n' "$ext"
done >"$expected_filter"

# A session file is whole when its first line counts exactly the entries and bytes that follow.
session_whole() {
    local header entries bytes size lines
    header=$(head -n1 "$session" | tr -d '\r')
    [[ "$header" =~ ^Kestrova\ v1\.1\ Session\ entries=([0-9]+)\ bytes=([0-9]+)\ row=-?[0-9]+\ position=[0-9]+\ playing=[01]$ ]] ||
        { echo "first line: $header"; return 1; }
    entries=${BASH_REMATCH[1]} bytes=${BASH_REMATCH[2]}
    size=$(($(stat -c %s "$session") - ${#header} - 2))
    lines=$(($(wc -l <"$session") - 1))
    [ "$bytes" -eq "$size" ] && [ "$lines" -eq $((2 * entries)) ] ||
        { echo "entries $entries, bytes $bytes of $size, lines $lines"; return 1; }
}

# Whether the player has put its handler on SIGTERM: from then on a SIGTERM is its own to answer.
watches_term() {
    local mask
    mask=$(sed -n 's/^SigCgt:\s*//p' "/proc/$player/status" 2>/dev/null) && [ -n "$mask" ] &&
        (((16#$mask >> 14) & 1))
}
launch() {
    XDG_CONFIG_HOME="$work/config" "${launch_with[@]}" "$binary" "$@" >"$work/player.log" 2>&1 &
    player=$!
    pids+=("$player")
    wait_for 200 watches_term || fail "the player never watched SIGTERM ($(cat "$work/player.log"))"
}
pause_ms() { sleep "$(printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)))"; }
keys() {
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    xdotool key --clearmodifiers "$@"
}
# Asks for the playlist file through the open dialog. On a busy machine the dialog may be slow to
# come; the signal is sent all the same, and then ends a dialog instead of a load.
load_big() {
    keys ctrl+l
    wait_for 150 xdotool search --onlyvisible --name '^Open PlayList$' >/dev/null || return 0
    dialog=$(xdotool search --onlyvisible --name '^Open PlayList$' | head -n1)
    wait_for 50 dialog_is_active || return 0
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 5 "$work/big.mpl"
    xdotool key Return
}

# The machine is busy with other work: a few processors kept spinning for the whole script.
burners=()
for _ in 1 2 3 4 5 6; do
    yes >/dev/null &
    burners+=($!)
    pids+=($!)
done

failures=0
fail_run() {
    echo "run $run ($what, SIGTERM after $delay ms): $*" >&2
    failures=$((failures + 1))
}
for run in $(seq "$runs"); do
    rm -rf "$work/config"
    mkdir -p "$config"
    cp "$work/session.mpl" "$session"
    printf '[Session]\nRestore=true\n' >"$config/Kestrova.conf"
    delay=$((RANDOM % 2000))
    case $((run % 4)) in
    0)
        what="session coming back and opening its first entry"
        launch
        ;;
    1)
        what="100,000-entry playlist loading over the session"
        launch
        wait_for 200 find_window || fail "no window in run $run"
        load_big
        ;;
    2)
        what="folder tree of 100,000 files being added"
        launch "$tree"
        ;;
    3)
        what="the whole list cleared"
        delay=$((RANDOM % 400))
        launch
        wait_for 200 find_window || fail "no window in run $run"
        keys ctrl+Delete
        ;;
    esac
    # The moment of the signal is the case itself, not a wait for anything.
    pause_ms "$delay"
    kill -TERM "$player"
    if ! wait_for 300 is_gone "$player"; then
        fail_run "still running 30 s after SIGTERM"
        kill -KILL "$player" 2>/dev/null || true
        wait "$player" 2>/dev/null || true
        continue
    fi
    code=0
    wait "$player" || code=$?
    if [ "$code" -ne 0 ]; then
        fail_run "exit code $code: $(tail -n 20 "$work/player.log")"
        continue
    fi
    why=$(session_whole) || { fail_run "the session is not whole: $why"; continue; }
    cmp -s "$config/Kesto.flt" "$expected_filter" || { fail_run "Kesto.flt is not whole"; continue; }
    [ "$(tr -cd '\n' <"$config/Kesto.ini" 2>/dev/null | wc -c)" -eq 40 ] ||
        { fail_run "Kesto.ini does not have its 40 lines"; continue; }
    [ ! -e "$config/Kestrova.running" ] || { fail_run "the run is not marked as ended"; continue; }
done
kill "${burners[@]}" 2>/dev/null || true
echo "$runs runs, $failures failed"
[ "$failures" -eq 0 ] || fail "$failures of $runs runs did not end cleanly"
echo "PASS"
