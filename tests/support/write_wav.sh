# SPDX-License-Identifier: GPL-3.0-or-later
# write_wav MS FILE: a silent 8 kHz, 8-bit mono WAV file of MS milliseconds, for scripts that
# need real media to play.
write_wav() {
    local samples=$(($1 * 8)) out=$2
    # Little-endian 32 bits: the escapes are spelt out first, then printed as bytes.
    le32() {
        printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $((($1 >> 8) & 255)) \
            $((($1 >> 16) & 255)) $((($1 >> 24) & 255)))"
    }
    {
        printf 'RIFF'; le32 $((36 + samples))
        printf 'WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x40\x1f\x00\x00\x40\x1f\x00\x00\x01\x00\x08\x00'
        printf 'data'; le32 "$samples"
        head -c "$samples" /dev/zero | tr '\0' '\200'
    } >"$out"
}
