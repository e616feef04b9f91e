#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The source tree keeps the shape docs/ARCHITECTURE.md gives it: every folder under src/ has its
# own CMakeLists.txt, no file includes a folder of a higher layer, and no source file grows past
# 600 lines. Usage: layers_test.sh SRC_DIR
set -uo pipefail
src=${1:?source folder}

# Layer of each folder, lowest first. Folders of one layer may include each other.
declare -A layer=(
    [core/text]=0 [core/fs]=1 [core/media]=1 [core/rows]=2 [core/order]=3 [core/formats]=3
    [core/rules]=4 [core/remote]=5 [core/tags]=4
    [platform/gst]=6 [platform/dbus]=6 [platform/tags]=7
    [platform/desktop]=8 [platform/app]=9 [platform/widgets]=10
    [fileviews]=11 [features]=12
    [app]=13 [playback]=13 [shell]=13 [storage]=13
    [main]=14
)

failures=0
fail() {
    echo "$*" >&2
    failures=$((failures + 1))
}

cd "$src" || exit 1
while IFS= read -r file; do
    folder=$(dirname "$file")
    folder=${folder#./}
    [[ -n ${layer[$folder]+set} ]] || { fail "$file: folder $folder has no layer"; continue; }
    [[ -f $folder/CMakeLists.txt ]] || fail "$folder: no CMakeLists.txt"
    grep -q "^  $(basename "$file")\$" "$folder/CMakeLists.txt" 2>/dev/null ||
        fail "$file: not listed in $folder/CMakeLists.txt"
    lines=$(wc -l <"$file")
    ((lines <= 600)) || fail "$file: $lines lines"
    while IFS= read -r included; do
        [[ -f $included ]] || continue # a system or Qt header
        to=$(dirname "$included")
        [[ -n ${layer[$to]+set} ]] || { fail "$file includes $included: no layer"; continue; }
        ((layer[$to] <= layer[$folder])) ||
            fail "$file (layer ${layer[$folder]}) includes $included (layer ${layer[$to]})"
    done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done < <(find . -name '*.cpp' -o -name '*.h')

((failures == 0)) || { echo "$failures structure faults" >&2; exit 1; }
echo "structure holds"
