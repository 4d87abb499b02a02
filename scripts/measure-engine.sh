#!/usr/bin/env bash
# Engine figures: instructions per generation counted by callgrind (the
# difference between N generations and none, so start-up does not count),
# then brevanor_bench's timings in ns per generation.
#
#   scripts/measure-engine.sh [BUILD_DIR [GENERATIONS [BOARD_FILE]]]
set -euo pipefail
build=${1:-build}
generations=${2:-1000}
board=${3:-}
bench=$build/bench/brevanor_bench
[ -x "$bench" ] || { echo "build first: $bench is missing" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

instructions() {
    valgrind --tool=callgrind --callgrind-out-file="$work/out.$1" "$bench" --generations "$1" $board >/dev/null 2>"$work/log.$1"
    awk '/^summary:/ { print $2 }' "$work/out.$1"
}
none=$(instructions 0)
many=$(instructions "$generations")
awk -v a="$none" -v b="$many" -v n="$generations" 'BEGIN {
    printf "instructions per generation (callgrind, %d generations): %.0f\n", n, (b - a) / n
}'
"$bench" --benchmark_min_time=1 $board
