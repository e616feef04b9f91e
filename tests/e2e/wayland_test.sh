#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program as a Wayland client of weston's headless compositor, with no session bus and so
# no tray: it starts without a word on its standard error, its toplevel carries the title and the
# desktop's app_id, its window is shown (nothing could bring back a hidden one), and SIGTERM ends
# it with the filter file written whole.
set -euo pipefail
source "$(dirname "$0")/../support/script_base.sh"

mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
socket=kestrova-test
weston --backend=headless-backend.so --socket="$socket" --idle-time=0 --width=1024 \
    --height=768 >"$work/weston.log" 2>&1 &
pids+=($!)
wait_for 100 test -S "$XDG_RUNTIME_DIR/$socket" ||
    fail "weston did not start: $(cat "$work/weston.log")"

expected="$work/expected.flt"
for ext in wav mid midi mpeg au rmi mp2 mp3 avi mov movie aif aiff m1v icv lma la; do
    printf '%s\r\n' "$ext"
done >"$expected"

# Starts the player on the compositor alone: no X display, and no session bus unless $bus names
# one. $@ go before the binary (more environment, say).
bus=
keep_config=
start_player() {
    [ -n "$keep_config" ] || rm -rf "$work/config"
    env -u DISPLAY -u DBUS_SESSION_BUS_ADDRESS ${bus:+DBUS_SESSION_BUS_ADDRESS=$bus} \
        --default-signal=TERM WAYLAND_DISPLAY="$socket" \
        QT_QPA_PLATFORM=wayland XDG_CONFIG_HOME="$work/config" "$@" "$binary" \
        >"$work/out.log" 2>"$work/err.log" &
    player=$!
    pids+=("$player")
}
end_with_term() {
    kill -TERM "$player"
    wait_for 50 is_gone "$player" || fail "SIGTERM did not end the program within 5 s"
    local code=0
    wait "$player" || code=$?
    [ "$code" -eq 0 ] || fail "exit code $code after SIGTERM ($(cat "$work/err.log"))"
    cmp -s "$work/config/kestrova/Kesto.flt" "$expected" ||
        fail "Kesto.flt after SIGTERM is not the built-in list"
}
# The protocol trace of WAYLAND_DEBUG: a time stamp in brackets at the start of each line.
trace() { grep -E '^\[ *[0-9]+\.[0-9]+\] ' "$work/err.log" || true; }
mapped() {
    trace | grep -q 'xdg_toplevel@[0-9]*\.set_app_id("org.kestrova.Kestrova")' &&
        trace | grep -q 'ack_configure' && trace | grep -q 'wl_surface@[0-9]*\.attach(wl_buffer'
}

echo "case: the toplevel has the title and the app_id, and is shown"
start_player WAYLAND_DEBUG=1
wait_for 150 mapped || fail "no toplevel was mapped: $(trace | tail -n 20)"
trace | grep -q 'xdg_toplevel@[0-9]*\.set_title("Kestrova v1\.1")' ||
    fail "no toplevel titled 'Kestrova v1.1': $(trace | grep set_title)"
other=$(grep -vE '^\[ *[0-9]+\.[0-9]+\] ' "$work/err.log" || true)
[ -z "$other" ] || fail "standard error besides the protocol trace: $other"
end_with_term

echo "case: nothing on standard error"
start_player
# Standard error must stay empty through the start and a while after it. Without the protocol's
# log, which would itself fill standard error, nothing outside marks the start as done.
sleep 2
kill -0 "$player" 2>/dev/null || fail "the player ended by itself: $(cat "$work/err.log")"
end_with_term
[ ! -s "$work/err.log" ] || fail "standard error: $(cat "$work/err.log")"

echo "case: without a tray a window stored hidden starts shown"
ini="$work/config/kestrova/Kesto.ini"
[ "$(tr -cd '\n' <"$ini" | wc -c)" -eq 40 ] || fail "no 40-line Kesto.ini after SIGTERM"
sed -i '27s/^[A-Za-z]*\r$/FormHidden\r/' "$ini"
[ "$(sed -n 27p "$ini" | tr -d '\r')" = "FormHidden" ] || fail "line 27 is not the window state"
keep_config=1 start_player WAYLAND_DEBUG=1
wait_for 150 mapped || fail "a window stored hidden stayed hidden without a tray"
keep_config=1 end_with_term

# A private session bus, and on it a tray as desktops offer one.
dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus" >/dev/null 2>&1 &
pids+=($!)
wait_for 50 test -s "$work/bus" || fail "no session bus"
bus=$(head -n1 "$work/bus")

echo "case: a session bus without a tray: no icon, nothing on standard error"
start_player
# As above: a while of running, with nothing to mark the start as done.
sleep 2
end_with_term
[ ! -s "$work/err.log" ] || fail "standard error: $(cat "$work/err.log")"

echo "case: with a tray on the bus the icon goes there, silently"
DBUS_SESSION_BUS_ADDRESS=$bus /usr/bin/python3 "$(dirname "$0")/fake_tray.py" >"$work/tray.log" 2>&1 &
tray=$!
pids+=("$tray")
wait_for 50 grep -q '^ready' "$work/tray.log" || fail "the tray did not start: $(cat "$work/tray.log")"
start_player
wait_for 100 grep -q '^item ' "$work/tray.log" || fail "no icon came to the tray"
end_with_term
[ ! -s "$work/err.log" ] || fail "standard error: $(cat "$work/err.log")"

echo "case: a click on the icon hides the window; the tray going shows it again"
start_player WAYLAND_DEBUG=1
wait_for 150 mapped || fail "no toplevel was mapped: $(trace | tail -n 20)"
wait_for 100 grep -q '^item ' "$work/tray.log" || fail "no icon came to the tray"
item=$(sed -n 's/^item //p' "$work/tray.log" | tail -n1)
toplevels() { trace | grep -c 'get_toplevel(' || true; }
withdrawn() { trace | grep -q 'xdg_toplevel@[0-9]*\.destroy()'; }
dbus-send --bus="$bus" --type=method_call --dest="$item" /StatusNotifierItem \
    org.kde.StatusNotifierItem.Activate int32:0 int32:0
wait_for 50 withdrawn || fail "a click on the tray icon did not hide the window"
before=$(toplevels)
kill "$tray"
again() { [ "$(toplevels)" -gt "$before" ]; }
wait_for 50 again || fail "the window stayed hidden after the tray went"
end_with_term
other=$(grep -vE '^\[ *[0-9]+\.[0-9]+\] ' "$work/err.log" || true)
[ -z "$other" ] || fail "standard error besides the protocol trace: $other"
echo "PASS"
