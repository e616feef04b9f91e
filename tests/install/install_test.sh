#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A staged install holds every file a desktop needs, the desktop finds the program for the types
# it plays, the menu entry, the software centre's metainfo and the manual page are valid, the
# About box's documents lie where the binary looks for them, the binary names no folder of the
# tree it was built from, the session bus starts the program through its service file, and a
# launcher's `gio launch` of the installed menu entry with two files makes one player holding both.
# Arguments: the build folder, the folder of the documents as the binary sees it from its own,
# the source folder. Run it inside dbus-run-session.
set -euo pipefail
build=$(readlink -f "$1")
data_from_bin=$2
source_dir=$(readlink -f "$3")
source "$(dirname "$0")/../dbus/lib.sh" "$build/src/kestrova"

stage="$work/stage"
cmake --install "$build" --prefix "$stage" >/dev/null || fail "cmake --install failed"

echo "case: the stage holds every file"
app=org.kestrova.Kestrova
for file in bin/kestrova share/applications/$app.desktop share/dbus-1/services/$app.service \
    share/metainfo/$app.metainfo.xml share/man/man1/kestrova.1 \
    share/icons/hicolor/48x48/apps/kestrova.png share/icons/hicolor/scalable/apps/kestrova.svg \
    share/doc/kestrova/README.md share/doc/kestrova/docs/about-picture.png \
    share/doc/kestrova/docs/screenshot.png; do
    [ -f "$stage/$file" ] || fail "the stage lacks $file"
done
[ -x "$stage/bin/kestrova" ] || fail "the staged binary cannot be run"
file "$stage/share/icons/hicolor/48x48/apps/kestrova.png" | grep -q 'PNG image data, 48 x 48' ||
    fail "the 48x48 icon is not a 48x48 PNG"

echo "case: the About box's documents are where the staged binary looks"
for doc in README.md docs/about-picture.png; do
    [ -f "$stage/bin/$data_from_bin/$doc" ] || fail "$doc is not at bin/$data_from_bin"
done

echo "case: the binary holds no path of the source or build folder"
for folder in "$source_dir" "$build"; do
    ! strings -a "$stage/bin/kestrova" | grep -F -q "$folder" || fail "the binary names $folder"
done

echo "case: the installed menu entry is valid and the desktop's default for its types"
desktop-file-validate "$stage/share/applications/$app.desktop" || fail "desktop-file-validate"
update-desktop-database "$stage/share/applications"
for type in audio/x-wav audio/flac audio/x-mpegurl application/xspf+xml; do
    default=$(XDG_DATA_DIRS="$stage/share" XDG_DATA_HOME="$work/data-home" \
        xdg-mime query default "$type")
    [ "$default" = "$app.desktop" ] || fail "xdg-mime names '$default' for $type"
done

echo "case: the metainfo and the manual page are valid"
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$stage/share/metainfo/$app.metainfo.xml" ||
        fail "appstreamcli validate"
fi
warnings=$(groff -ww -man -Tutf8 "$stage/share/man/man1/kestrova.1" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "groff warns: $warnings"
MANWIDTH=100 man -l "$stage/share/man/man1/kestrova.1" 2>/dev/null | grep -q 'XDG_STATE_HOME' ||
    fail "man does not render the page"

echo "case: the session bus starts the staged program through its service file"
grep -qx "Exec=$stage/bin/kestrova" "$stage/share/dbus-1/services/$app.service" ||
    fail "the service file does not start the staged binary"
# A bus of its own that knows the stage's services: Activate starts the player, which then owns
# the name until it is asked to quit.
activated() {
    gdbus call --session --dest $app --object-path /org/kestrova/Kestrova \
        --method org.freedesktop.Application.Activate '{}' >/dev/null &&
        busctl --user status $app 2>/dev/null | sed -n 's/^PID=//p' >"$work/activated.pid" &&
        [ "$(readlink "/proc/$(cat "$work/activated.pid")/exe")" = "$stage/bin/kestrova" ] &&
        busctl --user call org.mpris.MediaPlayer2.kestrova /org/mpris/MediaPlayer2 \
            org.mpris.MediaPlayer2 Quit
}
export -f activated
XDG_DATA_DIRS="$stage/share:${XDG_DATA_DIRS:-/usr/share}" app=$app stage=$stage work=$work \
    dbus-run-session -- bash -c activated >>"$work/player.log" 2>&1 ||
    fail "Activate on a bus with the staged service did not start the staged player"
wait_for 50 is_gone "$(cat "$work/activated.pid")" || fail "the activated player did not quit"

echo "case: gio launch of the menu entry with two files gives one player holding both"
write_wav 30000 "$work/one.wav"
write_wav 30000 "$work/two 2.wav"
PATH="$stage/bin:$PATH" gio launch "$stage/share/applications/$app.desktop" \
    "$work/one.wav" "$work/two 2.wav" >>"$work/player.log" 2>&1 || fail "gio launch failed"
wait_for 150 on_bus || fail "the launched player did not appear on the bus"
player=$(busctl --user status org.kestrova.Kestrova 2>/dev/null | sed -n 's/^PID=//p')
[ "$(readlink "/proc/$player/exe")" = "$stage/bin/kestrova" ] || fail "the player is not the staged one"
staged_players() { for exe in /proc/[0-9]*/exe; do readlink "$exe" 2>/dev/null; done | grep -c -x "$stage/bin/kestrova"; }
[ "$(staged_players)" -eq 1 ] || fail "$(staged_players) players run"
wait_for 30 ctl_gives "file://$work/one.wav" metadata xesam:url || fail "the first file is not playing"
ctl next
wait_for 30 ctl_gives "file://$work/two%202.wav" metadata xesam:url || fail "the second file is missing"
# Not a child of this script, so only its end can be seen, not its exit code.
busctl --user call org.mpris.MediaPlayer2.kestrova /org/mpris/MediaPlayer2 org.mpris.MediaPlayer2 Quit
gone() { ! kill -0 "$player" 2>/dev/null; }
wait_for 50 gone || { kill "$player"; fail "Quit did not end the launched player"; }
echo "all cases passed"
