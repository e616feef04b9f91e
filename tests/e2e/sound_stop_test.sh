#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What is heard, recorded from a PulseAudio null sink, when the real program is told to stop or
# moves on to an entry whose file has gone: the sound that played ends, and nothing plays after.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pulse_lib.sh"
trace="python3 $(dirname "$0")/sound_trace.py"

pulse_start
$trace tone "$work/long.wav" 8000
$trace tone "$work/gone.wav" 1000
printf 'Kestrova v1.1 PlayList File\r\nLong\r\n%s\r\nGone\r\n%s\r\n' \
    "$work/long.wav" "$work/gone.wav" >"$work/two.mpl"

# The recording's length so far, in ms.
recorded_ms() { echo $(($(stat -c %s "$work/heard.raw") / (pulse_rate * 4 / 1000))); }
heard_since() { [ "$($trace sound-after "$work/heard.raw" "$1")" -gt 0 ]; }
playing() { heard_since "$1"; }
# Starts the player on the playlist and waits until the first entry is heard.
start_hearing() {
    start_player
    pulse_record "$work/heard.raw"
    local from
    from=$(recorded_ms)
    load_playlist "$work/two.mpl"
    wait_for 50 title_is "Kestrova v1.1 [Long]" || fail "the first entry did not start (title: $(title))"
    wait_for 50 playing "$from" || fail "the first entry is not heard"
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
}
# Fails unless nothing is heard from 300 ms after $1 (ms into the recording) for 1.5 s.
expect_silence_after() {
    sleep 1.8
    pulse_stop_recording
    local after
    after=$($trace sound-after "$work/heard.raw" $(($1 + 300)))
    [ "$after" -eq 0 ] || fail "$2: $after ms of sound heard after it ($($trace trace "$work/heard.raw" | tr '\n' ' '))"
}

for key in F8 F6; do
    case $key in
    F8) echo "case: F8 silences the playing entry" ;;
    F6) echo "case: Next onto an entry whose file is gone ends the entry that played" ;;
    esac
    start_hearing
    [ "$key" = F6 ] && rm "$work/gone.wav"
    at=$(recorded_ms)
    xdotool key --clearmodifiers "$key"
    expect_silence_after "$at" "$key"
    if [ "$key" = F6 ]; then
        wait_for 30 title_is "Kestrova v1.1 " || fail "the title is '$(title)'"
        # Stop has nothing left to stop, and starts nothing.
        pulse_record "$work/heard.raw"
        at=$(recorded_ms)
        xdotool key --clearmodifiers F8
        expect_silence_after "$at" "F8 after the failed Next"
    fi
    exit_with_ctrl_x
done
pulse_stop
echo "PASS"
