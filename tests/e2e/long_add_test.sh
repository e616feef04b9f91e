#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The music goes on through a long add. A 2-second entry plays while the browser's "Add All
# Files ... Recursively" adds a large folder tree; the next entry starts when the first ends, as
# the window's title shows (polled every tenth of a second). That it started while the add was
# under way shows at the end: an add that finds no entry opened during it stops what plays when
# it is done, so the next entry still playing once the add is over was opened in it.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
export GST_PLUGIN_FEATURE_RANK=fakeaudiosink:MAX
session="$work/config/kestrova/session.mpl"

# The tree is made in memory, where its files are made and removed quickly, and linked from home.
# The program adds 200,000 files of a few folders in well under a second, and 200,000 files four
# to a folder in about half of one on a fast machine, so each file has a folder of its own: the
# walk's cost is in the folders, and this makes the add last well past the rest of the entry.
count=200000
per_folder=1
big=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d -p "$work")
trap 'rm -rf "$big"; cleanup' EXIT
home="$work/home"
mkdir -p "$home"
ln -s "$big" "$home/zqbig"
# Empty files of a type the filter takes: the add keeps them as entries without opening them.
/usr/bin/python3 - "$big" "$count" "$per_folder" <<'PY'
import os, sys
root, count, per = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
for d in range(count // per):
    folder = f"{root}/artist{d // 100:03d}/album{d % 100:02d}"
    os.makedirs(folder)
    for f in range(per):
        os.close(os.open(f"{folder}/track{f}.wav", os.O_CREAT | os.O_WRONLY, 0o644))
PY
write_wav 2000 "$work/first.wav"
write_wav 8000 "$work/second.wav"
printf 'Kestrova v1.1 PlayList File\r\nFirst Song\r\n%s\r\nSecond Song\r\n%s\r\n' \
    "$work/first.wav" "$work/second.wav" >"$work/two.mpl"
launch_with=(env HOME="$home")
# Points of the window, from its top-left corner inside the frame: the folder tree's right part,
# and the second button of the strip between the tree and the file pane.
tree_x=170; tree_y=60
add_all_x=206; add_all_y=68
now_ms() { date +%s%3N; }
# Started a second into the entry, the add has run past the half second it runs before it lets
# the window's events in when the entry ends.
add_after=1.0

echo "case: the next entry starts on time while $count files are added"
# The folder to add is chosen in the tree as a person would, and kept at the exit: the next start
# selects it again, whatever the tree's reads take. The tree reads the home folder off the
# window's thread with no sign outside the window, so a choice made before that read is tried
# again.
ini="$work/config/kestrova/Kesto.ini"
chosen() { [ -f "$ini" ] && [ "$(sed -n 36p "$ini" | tr -d '\r')" = "$home/zqbig/" ]; }
for wait_s in 1 2 4; do
    start_player
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    sleep "$wait_s"
    xdotool mousemove --sync --window "$window" "$tree_x" "$tree_y" click 1
    xdotool type --delay 40 zqbig
    exit_with_ctrl_x
    ! chosen || break
done
chosen || fail "the tree did not select the folder to add"
start_player
load_playlist "$work/two.mpl"
wait_for 30 title_is "Kestrova v1.1 [First Song]" || fail "the first entry did not start ($(title))"
first_at=$(now_ms)
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
xdotool mousemove --sync --window "$window" "$add_all_x" "$add_all_y"
sleep "$add_after"
xdotool click 1
wait_for 60 title_is "Kestrova v1.1 [Second Song]" ||
    fail "the second entry did not follow the first within 6 s (title: $(title))"
late=$(($(now_ms) - first_at - 2000))
echo "the second entry started ${late} ms after the first one's end"
[ "$late" -lt 600 ] || fail "the second entry started ${late} ms late"
[ "$late" -gt -300 ] || fail "the second entry started $((-late)) ms early"
# Escape stops the add, keeping what was done, so the exit need not wait for all of it. Keys that
# come while the add still runs are dropped, and a busy machine can deliver Escape and a Ctrl+X
# sent right after it in one go, so Ctrl+X is pressed until one lands after the add's end.
xdotool key Escape
for _ in $(seq 10); do
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    xdotool key --clearmodifiers ctrl+x
    wait_for 5 is_gone "$player" && break
done
wait_for 50 is_gone "$player" || fail "Ctrl+X did not end the program within 10 s of Escape"
code=0
wait "$player" || code=$?
[ "$code" -eq 0 ] || fail "exit code $code after Ctrl+X"
header=$(head -n1 "$session" | tr -d '\r')
entries=$(sed -n 's/.* entries=\([0-9]*\) .*/\1/p' <<<"$header")
[ "${entries:-0}" -gt 2 ] || fail "the add added nothing: $header"
[[ "$header" == *" row=1 "*" playing=1" ]] ||
    fail "the second entry did not play on after the add: $header"
echo "the add had made $((entries - 2)) entries by the time Escape reached it"
echo "PASS"
