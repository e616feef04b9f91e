#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Puts the licence's SPDX line into every source file of the tree that lacks it: C++ (`//`),
# CMake, shell, Python and the package's rules (`#`), after a first line that starts with `#!`.
# Running it again changes nothing. With --check it changes nothing and lists the files without
# the line, failing when there is one.
# Usage: add-spdx.sh [--check] [ROOT]   (ROOT defaults to the tree this script lives in)
set -euo pipefail
check=false
if [[ ${1:-} == --check ]]; then
    check=true
    shift
fi
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
cd "$root"
line='SPDX-License-Identifier: GPL-3.0-or-later'

# The project's own sources: build folders, the package's staging folders and the fuzz corpora
# (data the fuzzers read, not code) are not among them.
sources() {
    find . \( -path ./.git -o -path './build*' -o -path './obj-*' -o -path ./out \
        -o -path ./debian/kestrova -o -path ./debian/.debhelper -o -path ./debian/tmp \
        -o -path ./fuzz/corpus \) -prune -o -type f \( -name '*.cpp' -o -name '*.h' \
        -o -name CMakeLists.txt -o -name '*.cmake' -o -name '*.sh' -o -name '*.py' \
        -o -path ./.ci/run -o -path ./debian/rules \) -print | sed 's|^\./||' | sort
}

comment_of() {
    case $1 in
    *.cpp | *.h) echo "// $line" ;;
    *) echo "# $line" ;;
    esac
}

# The line counts when one of the first three lines holds it: after a shebang and an encoding line.
has_line() { head -n 3 "$1" | grep -q "$line"; }

missing=0
while IFS= read -r file; do
    has_line "$file" && continue
    if $check; then
        echo "$file: no '$line'" >&2
        missing=$((missing + 1))
        continue
    fi
    comment=$(comment_of "$file")
    temp=$(mktemp "$file.XXXXXX")
    if head -n 1 "$file" | grep -q '^#!'; then
        { head -n 1 "$file"; echo "$comment"; tail -n +2 "$file"; } >"$temp"
    else
        { echo "$comment"; cat "$file"; } >"$temp"
    fi
    chmod --reference="$file" "$temp"
    mv "$temp" "$file"
done < <(sources)

if $check; then
    ((missing == 0)) || { echo "$missing source files lack the licence line" >&2; exit 1; }
    echo "every source file names its licence"
fi
