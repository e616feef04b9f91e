# SPDX-License-Identifier: GPL-3.0-or-later
# What every script that drives the real program shares: the player binary from $1, a work folder
# that goes away with the script together with every process it started (pids), failing with a
# message, and polling for a condition. Source it first.
binary=$(readlink -f "$1")
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
# The player keeps its session in the state folder; here it shares the config folder of the
# scripts, which look for it there, and state_test.sh keeps the two apart.
export XDG_STATE_HOME="$work/config"
fail() { echo "FAIL: $*" >&2; exit 1; }

# Polls a condition for up to $1 tenths of a second.
wait_for() {
    local tries=$1; shift
    for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.1; done
    return 1
}
# Whether the process $1 has ended.
is_gone() { ! kill -0 "$1" 2>/dev/null; }
