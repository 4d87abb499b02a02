#!/usr/bin/env bash
# Measures the visible generation cycle: the real main window under Xvfb, Run
# at a 0 ms pause for a few seconds, then Stop. Prints the generations per
# second next to the engine's share of each cycle (the engine's ns per
# generation from brevanor_bench over the same start board), and checks that
# the board after the run is the one the engine alone computes.
#
#   scripts/measure-cycle.sh [BUILD_DIR [SECONDS [BOARD_FILE]]]
set -euo pipefail
build=${1:-build}
seconds=${2:-5}
board=${3:-}
bench=$build/bench/brevanor_bench
cycle=$build/bench/brevanor_cycle
[ -x "$bench" ] && [ -x "$cycle" ] || { echo "build first: $bench and $cycle are missing" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# -displayfd picks a free display and reports it once the server is ready.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
display=:$(head -n1 "$work/display")

mkdir -m 700 "$work/runtime"
# The X server's processor time (user + system, in clock ticks) around the run.
server_ticks() { awk '{ print $14 + $15 }' "/proc/$xvfb_pid/stat"; }
ticks_before=$(server_ticks)
DISPLAY=$display QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/runtime "$cycle" --seconds "$seconds" --board-out "$work/window.txt" $board >"$work/cycle.txt"
server_seconds=$(awk -v t="$(( $(server_ticks) - ticks_before ))" -v hz="$(getconf CLK_TCK)" 'BEGIN { print t / hz }')
generations=$(awk '$1 == "generations" { print $2 }' "$work/cycle.txt")
rate=$(awk '$1 == "generations/s" { print $2 }' "$work/cycle.txt")
processor=$(awk '$1 == "processor-seconds" { print $2 }' "$work/cycle.txt")

"$bench" --generations "$generations" $board >"$work/engine.txt"
if cmp -s "$work/window.txt" "$work/engine.txt"; then
    same="the same as the engine's alone"
else
    same="DIFFERENT from the engine's alone"
fi

engine_ns=$("$bench" --benchmark_filter='^BM_Generation$' --benchmark_format=csv --benchmark_min_time=1 $board 2>/dev/null |
    awk -F, '$1 == "\"BM_Generation\"" || $1 == "BM_Generation" { print $4 }')

awk -v g="$generations" -v r="$rate" -v e="$engine_ns" -v same="$same" -v p="$processor" -v x="$server_seconds" 'BEGIN {
    cycle_ns = 1e9 / r
    printf "visible cycle: %d generations/s at 0 ms (%d generations, %.1f us each)\n", r, g, cycle_ns / 1000
    printf "engine:        %.0f ns per generation, %.1f %% of the cycle\n", e, 100 * e / cycle_ns
    printf "processor:     %.1f us per generation in the program, %.1f us in the X server\n", 1e6 * p / g, 1e6 * x / g
    printf "final board:   %s\n", same
}'
[ "$same" = "the same as the engine's alone" ]
