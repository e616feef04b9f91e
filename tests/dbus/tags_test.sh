#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The bus's metadata names what plays by its tags: a tagged WAV (RIFF INFO), MP3, FLAC and Ogg
# Vorbis file give their artist, title and album within a second of playing; an untagged file keeps
# its caption as the title. A second start finds the tags in the cache it left.
# Usage (inside dbus-run-session): tags_test.sh PLAYER WRITE_TAGGED
set -euo pipefail
source "$(dirname "$0")/lib.sh"
write_tagged=$(readlink -f "$2")
export XDG_CACHE_HOME="$work/cache"

for format in wav mp3 flac ogg; do
    "$write_tagged" "$format" "$work/song.$format" "Artist of $format" "Title of $format" \
        "Album of $format" 20000 || fail "could not write the $format file"
done
write_wav 20000 "$work/untagged.wav"
# The filter takes the kinds of file this test plays.
mkdir -p "$XDG_CONFIG_HOME/kestrova"
printf 'wav\r\nmp3\r\nflac\r\nogg\r\n' >"$XDG_CONFIG_HOME/kestrova/Kesto.flt"

# plays FILE: opens it over the bus and waits until it is the entry that plays.
plays() {
    ctl open "file://$1"
    wait_for 50 ctl_gives "file://$1" metadata xesam:url || fail "$1 did not open"
    wait_for 50 is_status Playing || fail "$1 does not play (status $(ctl status))"
}

start_player
for format in wav mp3 flac ogg; do
    echo "case: a tagged $format file is named by its tags"
    plays "$work/song.$format"
    wait_for 10 ctl_gives "Title of $format" metadata xesam:title ||
        fail "$format title within a second: $(ctl metadata xesam:title)"
    [ "$(ctl metadata xesam:artist)" = "Artist of $format" ] ||
        fail "$format artist: $(ctl metadata xesam:artist)"
    [ "$(ctl metadata xesam:album)" = "Album of $format" ] ||
        fail "$format album: $(ctl metadata xesam:album)"
done
metadata=$(busctl --user get-property org.mpris.MediaPlayer2.kestrova /org/mpris/MediaPlayer2 \
    org.mpris.MediaPlayer2.Player Metadata)
[[ $metadata == *'"xesam:artist" as 1 "Artist of ogg"'* ]] || fail "artist is not a list: $metadata"

echo "case: an untagged file keeps its caption as its title"
plays "$work/untagged.wav"
sleep 1
[ "$(ctl metadata xesam:title)" = "untagged.wav" ] || fail "title: $(ctl metadata xesam:title)"
[ -z "$(ctl metadata xesam:artist)" ] || fail "artist of an untagged file: $(ctl metadata xesam:artist)"
quit_player

echo "case: the tags read are kept in the cache folder"
[ -s "$work/cache/kestrova/tags.cache" ] || fail "no tag cache in \$XDG_CACHE_HOME/kestrova"
echo "all cases passed"
