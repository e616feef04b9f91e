#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every text the sources give for translation is in each translations/*.ts file and translated
# there: lupdate, run over the sources into copies of the files, finds nothing new and nothing
# unfinished. `cmake --build build --target update-translations` adds what is missing.
# Usage: translations_test.sh SOURCE_ROOT LUPDATE
set -uo pipefail
root=$(cd "${1:?source root}" && pwd)
lupdate=${2:?lupdate}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shopt -s nullglob
files=("$root"/translations/*.ts)
((${#files[@]} > 0)) || { echo "FAIL: no translations/*.ts" >&2; exit 1; }
failures=0
for ts in "${files[@]}"; do
    copy="$work/$(basename "$ts")"
    cp "$ts" "$copy"
    "$lupdate" -locations none -no-obsolete "$root/src" -ts "$copy" >"$work/lupdate.log" 2>&1 ||
        { cat "$work/lupdate.log" >&2; echo "FAIL: lupdate failed" >&2; exit 1; }
    # Each message left unfinished, with its source text.
    missing=$(python3 - "$copy" <<'PY'
import sys
import xml.etree.ElementTree as ET
for context in ET.parse(sys.argv[1]).getroot().iter("context"):
    for message in context.iter("message"):
        translation = message.find("translation")
        if translation.get("type") == "unfinished" or not (translation.text or "").strip():
            print(context.findtext("name") + ": " + message.findtext("source").replace("\n", "\\n"))
PY
)
    if [[ -n $missing ]]; then
        echo "FAIL: $(basename "$ts") lacks translations of:" >&2
        echo "$missing" >&2
        failures=$((failures + 1))
    fi
done
((failures == 0)) || exit 1
echo "every text is translated in ${#files[@]} translation files"
