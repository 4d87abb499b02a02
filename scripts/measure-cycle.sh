#!/usr/bin/env bash
# Measures the visible generation cycle: the real main window under Xvfb, Run
# at a 0 ms pause for a few seconds, then Stop. Prints the generations per
# second next to the engine's share of each cycle (the engine's mean ns per
# generation from brevanor_bench over the same generations) and the time of a
# whole-board paint, and checks that the board after the run is the one the
# engine alone computes.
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

# The same generations by the engine alone: the final board to compare, and
# the engine's mean time per generation over exactly those generations.
"$bench" --generations "$generations" $board >"$work/engine.txt" 2>"$work/engine-time.txt"
if cmp -s "$work/window.txt" "$work/engine.txt"; then
    same="the same as the engine's alone"
else
    same="DIFFERENT from the engine's alone"
fi
engine_ns=$(awk '$1 == "engine-ns-per-generation" { print $2 }' "$work/engine-time.txt")
whole_us=$(awk '$1 == "whole-board-paint-us" { print $2 }' "$work/cycle.txt")

awk -v g="$generations" -v r="$rate" -v e="$engine_ns" -v same="$same" -v p="$processor" -v x="$server_seconds" -v w="$whole_us" 'BEGIN {
    cycle_ns = 1e9 / r
    printf "visible cycle: %d generations/s at 0 ms (%d generations, %.1f us each)\n", r, g, cycle_ns / 1000
    printf "engine:        %.0f ns per generation, %.1f %% of the cycle\n", e, 100 * e / cycle_ns
    printf "processor:     %.1f us per generation in the program, %.1f us in the X server\n", 1e6 * p / g, 1e6 * x / g
    printf "whole board:   %d us per paint of a whole random board\n", w
    printf "final board:   %s\n", same
}'
[ "$same" = "the same as the engine's alone" ]
