#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file of the tree names its licence in an SPDX line, and the script that puts the
# line in keeps a shebang first, leaves a file that has the line as it is and changes nothing when
# run twice. Usage: licence_test.sh SOURCE_ROOT
set -uo pipefail
root=$(cd "${1:?source root}" && pwd)
script="$root/scripts/add-spdx.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
line='SPDX-License-Identifier: GPL-3.0-or-later'

echo "case: the script's result on a small tree"
mkdir -p "$work/tree/src" "$work/tree/tests" "$work/tree/build/src" "$work/tree/fuzz/corpus/x"
printf '#!/usr/bin/env bash\necho hi\n' >"$work/tree/tests/run.sh"
chmod +x "$work/tree/tests/run.sh"
printf '#pragma once\n' >"$work/tree/src/A.h"
printf '// %s\nint x;\n' "$line" >"$work/tree/src/B.cpp"
printf 'add_library(a)\n' >"$work/tree/src/CMakeLists.txt"
printf '"""doc"""\n' >"$work/tree/tests/t.py"
printf 'int generated;\n' >"$work/tree/build/src/moc.cpp"
printf 'data\n' >"$work/tree/fuzz/corpus/x/seed.cpp"
bash "$script" "$work/tree"
cp -a "$work/tree" "$work/once"
bash "$script" "$work/tree"
diff -r "$work/once" "$work/tree" >/dev/null || fail "a second run changed the tree"
# Each file as it must read afterwards: its first two lines.
while IFS='|' read -r file first second; do
    got=$(head -n 2 "$work/tree/$file" | paste -sd '|')
    want="$first${second:+|$second}"
    [[ $got == "$want" ]] || fail "$file begins '$got', not '$want'"
done <<TABLE
tests/run.sh|#!/usr/bin/env bash|# $line
src/A.h|// $line|#pragma once
src/B.cpp|// $line|int x;
src/CMakeLists.txt|# $line|add_library(a)
tests/t.py|# $line|"""doc"""
build/src/moc.cpp|int generated;|
fuzz/corpus/x/seed.cpp|data|
TABLE
[[ -x $work/tree/tests/run.sh ]] || fail "the script lost its execute bit"
bash "$script" --check "$work/tree" >/dev/null 2>&1 || fail "--check refuses a tree it mended"
printf 'int y;\n' >"$work/tree/src/C.cpp"
bash "$script" --check "$work/tree" 2>"$work/check.err" >/dev/null && fail "--check passes a file without the line"
grep -q 'src/C.cpp' "$work/check.err" || fail "--check does not name the file"
grep -q "$line" "$work/tree/src/C.cpp" && fail "--check changed a file"

echo "case: every source file of this tree has the line"
bash "$script" --check "$root" || fail "source files without the licence line"

((failures == 0)) || exit 1
echo "all cases passed"
