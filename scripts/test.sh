#!/usr/bin/env bash
# Installs what is missing, builds Kestrova with warnings as errors, and runs every test: unit,
# gui (offscreen), e2e (the real binary under Xvfb), then unit and gui again under the address
# and undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTROVA_WERROR=ON
cmake --build build -j "$jobs"
cmake --build build --target format-check
(cd build && ctest --output-on-failure -j "$jobs" --timeout 300)

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DKESTROVA_WERROR=ON -DKESTROVA_SANITIZE=ON \
    -DKESTROVA_BENCH=OFF
cmake --build build-sanitize -j "$jobs" --target unit_tests gui_tests media_tests fuzz_replays
# The media tests too, but for the one that needs sample-exact real-time hand-over: under the
# sanitizers' slowdown the next file may miss its window, which is a matter of speed, not memory.
(cd build-sanitize &&
    ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0 LSAN_OPTIONS=suppressions="$PWD/../tests/lsan.supp" \
    UBSAN_OPTIONS=print_stacktrace=1 GST_PLUGIN_FEATURE_RANK=fakeaudiosink:MAX \
    ctest --output-on-failure -j "$jobs" -L 'unit|gui|media' -E 'Gapless.ThreeFiles' --timeout 300)
