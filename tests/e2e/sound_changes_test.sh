#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What is heard between entries, recorded from a PulseAudio null sink: a loaded playlist of five
# 1-second entries plays through, gapless, every entry whole and no silence between them; with
# gapless off each change may be silent for at most 30 ms, and every entry is still whole.
# $2 chooses the cases: "on", "off" or "both" (the default).
set -euo pipefail
cases=${2:-both}
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pulse_lib.sh"
trace="python3 $(dirname "$0")/sound_trace.py"

pulse_start
$trace tones "$work" 5 1000
{
    printf 'Kestrova v1.1 PlayList File\r\n'
    for i in 1 2 3 4 5; do printf 'Entry %s\r\n%s\r\n' "$i" "$work/e$i.wav"; done
} >"$work/five.mpl"

# The recording's length so far, in ms.
recorded_ms() { echo $(($(stat -c %s "$work/heard.raw") / (pulse_rate * 4 / 1000))); }
config="$work/config/kestrova"
mkdir -p "$config"
case $cases in
on) switches=(true) ;;
off) switches=(false) ;;
*) switches=(true false) ;;
esac
for gapless in "${switches[@]}"; do
    max_gap=0
    [ "$gapless" = true ] || max_gap=30
    echo "case: five 1-second entries, gapless $gapless: each whole, at most $max_gap ms of silence at each change"
    printf '[Playback]\nGapless=%s\n' "$gapless" >"$config/Kestrova.conf"
    start_player
    pulse_record "$work/heard.raw"
    load_playlist "$work/five.mpl"
    wait_for 50 title_is "Kestrova v1.1 [Entry 1]" || fail "the first entry did not start (title: $(title))"
    # A loaded playlist plays on into its first entry again: the fifth has ended once that is on.
    wait_for 150 title_is "Kestrova v1.1 [Entry 5]" || fail "the fifth entry did not come (title: $(title))"
    wait_for 50 title_is "Kestrova v1.1 [Entry 1]" || fail "the list did not go round (title: $(title); heard: $($trace trace "$work/heard.raw" | tr "\n" " "))"
    # The title names an entry as soon as its stream reaches the sink, a little before it is
    # heard: the fifth is let end before the stop.
    sleep 0.5
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    xdotool key --clearmodifiers F8
    sleep 0.5
    pulse_stop_recording
    exit_with_ctrl_x
    $trace check "$work/heard.raw" 5 1000 $max_gap >"$work/runs" 2>"$work/problems" ||
        fail "gapless $gapless: $(tr '\n' ' ' <"$work/problems")(heard: $(tr '\n' ' ' <"$work/runs"))"
done
pulse_stop
echo "PASS"
