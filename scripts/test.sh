#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Kestrova with warnings as errors, and runs every test: unit,
# gui (offscreen), media, e2e (the real binary under Xvfb and weston), D-Bus, install and
# interop, then unit, gui and media again under the address and undefined-behaviour sanitizers.
# The flags of both builds are the presets' (CMakePresets.json), so a developer's
# `cmake --preset dev` builds exactly what CI tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)

cmake --preset dev
cmake --build --preset dev -j "$jobs"
cmake --build --preset dev --target format-check
ctest --preset dev -j "$jobs"

cmake --preset asan
cmake --build --preset asan -j "$jobs" --target unit_tests gui_tests locale_tests media_tests fuzz_replays
# The asan test preset leaves out the one media test that needs sample-exact real-time hand-over:
# under the sanitizers' slowdown the next file may miss its window, a matter of speed, not memory.
ctest --preset asan -j "$jobs"
