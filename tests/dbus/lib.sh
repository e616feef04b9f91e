# SPDX-License-Identifier: GPL-3.0-or-later
# What the session-bus scripts share: they run inside `dbus-run-session`, start the real player on
# Qt's offscreen platform with fake audio sinks and their own config folder, and drive it with the
# desktop's own clients. Source it with the player binary as $1.
source "$(dirname "${BASH_SOURCE[0]}")/../support/script_base.sh"
# A failure here also shows what the player printed.
fail() {
    echo "FAIL: $*" >&2
    [ -f "$work/player.log" ] && sed 's/^/player: /' "$work/player.log" >&2
    exit 1
}
source "$(dirname "${BASH_SOURCE[0]}")/../support/write_wav.sh"

[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || fail "not inside dbus-run-session"
export QT_QPA_PLATFORM=offscreen GST_PLUGIN_FEATURE_RANK=fakeaudiosink:MAX
mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config"

ctl() { playerctl -p kestrova "$@" 2>/dev/null; }
# ctl_gives VALUE COMMAND...: whether playerctl's answer to COMMAND is VALUE.
ctl_gives() { local want=$1; shift; [ "$(ctl "$@")" = "$want" ]; }
is_status() { [ "$(ctl status)" = "$1" ]; }
on_bus() { ctl status >/dev/null; }

# Starts the player with the given arguments and waits until it answers on the bus.
start_player() {
    "$binary" "$@" >>"$work/player.log" 2>&1 &
    player=$!
    pids+=("$player")
    wait_for 150 on_bus || fail "the player did not appear on the bus"
}

# Ends the player through the bus and expects it gone with exit code 0.
quit_player() {
    busctl --user call org.mpris.MediaPlayer2.kestrova /org/mpris/MediaPlayer2 \
        org.mpris.MediaPlayer2 Quit || fail "Quit was refused"
    wait_for 50 is_gone "$player" || fail "Quit did not end the program within 5 s"
    local code=0
    wait "$player" || code=$?
    [ "$code" -eq 0 ] || fail "exit code $code after Quit"
}
