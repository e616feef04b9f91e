#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A close that comes while the window is still being made ends the program. The settings name a
# folder of 30,000 files for the browser, which the start lists while it lets events run; Ctrl+X,
# the window manager's close box and SIGTERM are sent the moment the window shows. Each start
# ends within 5 s with exit code 0, its settings saved and its run marked as ended cleanly, and
# the next start gets a window of its own (no windowless process holds the session's player).
# Run it inside dbus-run-session where there is one, so that later starts look for a running
# player as on a desktop.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
export GST_PLUGIN_FEATURE_RANK=fakeaudiosink:MAX
# A shell starts background jobs with SIGINT ignored; give the player a desktop's defaults.
launch_with=(env --default-signal=INT,HUP,TERM)

config="$work/config/kestrova"
ini="$config/Kesto.ini"
session="$config/session.mpl"
marker="$config/Kestrova.running"
set_line() { sed -i "${1}s|.*|$2\r|" "$ini"; }

write_wav 20000 "$work/song.wav"
printf 'Kestrova v1.1 PlayList File\r\nSong\r\n%s\r\n' "$work/song.wav" >"$work/default.mpl"
mkdir -p "$work/big"
(cd "$work/big" && seq -f 'track%05g.wav' 1 30000 | xargs touch)

# Settings that start the default playlist once the browser has listed the big folder.
start_player
exit_with_ctrl_x
set_line 3 "$work/default.mpl"
set_line 36 "$work/big/"

# Starts the player and finds its window as soon as it is on screen, without waiting between
# looks: the folder is listed within a fraction of a second.
start_fast() {
    rm -f "$session"
    XDG_CONFIG_HOME="$work/config" "${launch_with[@]}" "$binary" >"$work/player.log" 2>&1 &
    player=$!
    pids+=("$player")
    local tries=0
    until window=$(xdotool search --onlyvisible --name '^Kestrova v1\.1$' 2>/dev/null | head -n1) &&
        [ -n "$window" ]; do
        tries=$((tries + 1))
        [ "$tries" -lt 2000 ] || fail "no window titled 'Kestrova v1.1' appeared"
    done
}
# The close box sits at the right end of the title bar the window manager puts above the window.
click_close_box() {
    local info x y w left right top bottom
    wait_for 30 is_framed || fail "the window got no frame"
    info=$(xwininfo -id "$window")
    x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    w=$(sed -n 's/.*Width: *//p' <<<"$info")
    read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    xdotool mousemove $((x + w + right - 12)) $((y - top / 2)) click 1
}
close_by() {
    case $1 in
    ctrl+x)
        xdotool windowactivate "$window" >/dev/null 2>&1 || true
        xdotool key --clearmodifiers ctrl+x
        ;;
    closebox) click_close_box ;;
    sigterm) kill -TERM "$player" ;;
    esac
}
# Expects the player to have ended of itself, cleanly; a player left running is then sent SIGTERM,
# which must end it too.
expect_clean_end() {
    if ! wait_for 50 is_gone "$player"; then
        kill -TERM "$player"
        wait_for 50 is_gone "$player" || fail "$1 left the program running, and SIGTERM did not end it"
        fail "$1 left the program running (SIGTERM ended it)"
    fi
    local code=0
    wait "$player" || code=$?
    [ "$code" -eq 0 ] || fail "exit code $code after $1 ($(cat "$work/player.log"))"
    [ "$(tr -cd '\n' <"$ini" | wc -c)" -eq 40 ] || fail "Kesto.ini after $1 does not have 40 lines"
    [ "$(sed -n 36p "$ini" | tr -d '\r')" = "$work/big/" ] || fail "line 36 after $1 changed"
    [ ! -e "$marker" ] || fail "$1 left the run marked as under way"
}
# Whether the close came before the default playlist was loaded, that is while the folder was
# still being listed: the session kept at the close then holds no entry.
closed_during_listing() { head -n1 "$session" | grep -q ' entries=0 '; }

for way in ctrl+x closebox sigterm; do
    echo "case: $way the moment the window shows"
    during=0
    for attempt in 1 2 3 4 5 6; do
        start_fast
        close_by "$way"
        expect_clean_end "$way (attempt $attempt)"
        if closed_during_listing; then during=$((during + 1)); fi
        # A signal waits for the window to be made; the others are meant to come while it is.
        [ "$way" = sigterm ] || [ "$during" -eq 0 ] || break
    done
    [ "$way" = sigterm ] || [ "$during" -gt 0 ] ||
        fail "no $way came while the folder was listed (the listing ended before it)"
    echo "case: a start after $way comes up with its window"
    start_player
    exit_with_ctrl_x
done
echo "PASS"
