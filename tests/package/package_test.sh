#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package builds from a clean copy of the tree (its files under version control and any
# new ones not ignored, nothing of a build folder) with `dpkg-buildpackage -us -uc -b`, the .deb
# holds the program with its menu entry, bus service, metainfo, manual page and documents, and
# lintian finds no error in it (its warnings are shown). Usage: package_test.sh SOURCE_ROOT JOBS
set -euo pipefail
root=$(readlink -f "${1:?source root}")
jobs=${2:-2}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

copy="$work/kestrova"
mkdir "$copy"
if git -C "$root" rev-parse --show-toplevel >/dev/null 2>&1; then
    (cd "$root" && git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
        tar --null -T - -cf -) | tar -xf - -C "$copy"
else
    tar -C "$root" --exclude='./build*' --exclude='./obj-*' --exclude=./.git -cf - . |
        tar -xf - -C "$copy"
fi
[ -f "$copy/debian/control" ] || fail "the copy has no debian/control"

echo "case: dpkg-buildpackage makes a .deb from the clean copy"
(cd "$copy" && DEB_BUILD_OPTIONS="nocheck parallel=$jobs" dpkg-buildpackage -us -uc -b) \
    >"$work/build.log" 2>&1 || { tail -n 60 "$work/build.log" >&2; fail "dpkg-buildpackage failed"; }
deb=$(ls "$work"/kestrova_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no .deb was made"
contents=$(dpkg-deb -c "$deb")
for file in usr/bin/kestrova usr/share/applications/org.kestrova.Kestrova.desktop \
    usr/share/dbus-1/services/org.kestrova.Kestrova.service \
    usr/share/metainfo/org.kestrova.Kestrova.metainfo.xml usr/share/man/man1/kestrova.1.gz \
    usr/share/doc/kestrova/README.md usr/share/doc/kestrova/copyright \
    usr/share/doc/kestrova/docs/about-picture.png; do
    grep -q " \./$file\$" <<<"$contents" || fail "the package lacks /$file"
done
dpkg-deb -x "$deb" "$work/unpacked"
grep -qx 'Exec=/usr/bin/kestrova' "$work/unpacked/usr/share/dbus-1/services/org.kestrova.Kestrova.service" ||
    fail "the bus service does not start /usr/bin/kestrova"
! strings -a "$work/unpacked/usr/bin/kestrova" | grep -F -q -e "$copy" -e "$work" ||
    fail "the packaged binary names the folder it was built in"

echo "case: lintian finds no error"
changes=$(ls "$work"/kestrova_*.changes | head -n 1)
lintian --fail-on error --no-tag-display-limit "$changes" >"$work/lintian.log" 2>&1 || {
    cat "$work/lintian.log" >&2
    fail "lintian reports errors"
}
sed 's/^/lintian: /' "$work/lintian.log"
echo "all cases passed"
