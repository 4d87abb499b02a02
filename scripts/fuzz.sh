#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and fuzzes each for a fixed time:
# first the window (text seeding and presses) from the corpus in
# tests/fuzz/corpus, then the pattern readers and writers (and gzip unpacking) from
# tests/fuzz/pattern-corpus. New inputs go to scratch folders that are removed
# afterwards; a crashing input is kept in the build folder.
#
#   scripts/fuzz.sh [seconds per target, default 60] [build folder, default build-fuzz]
#
# To refresh a corpus after a longer run, merge into it:
#   build-fuzz/tests/fuzz/brevanor_fuzz -merge=1 tests/fuzz/corpus NEW_INPUTS
#   build-fuzz/tests/fuzz/brevanor_fuzz_pattern -merge=1 tests/fuzz/pattern-corpus NEW_INPUTS
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=${2:-build-fuzz}

cmake -S . -B "$build" -G Ninja -DBREVANOR_FUZZ=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target brevanor_fuzz brevanor_fuzz_pattern

scratch=$(mktemp -d)
pattern_scratch=$(mktemp -d)
trap 'rm -rf "$scratch" "$pattern_scratch"' EXIT
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0
"$build/tests/fuzz/brevanor_fuzz" -max_total_time="$seconds" -max_len=1024 -len_control=0 -timeout=30 \
    -print_final_stats=1 -artifact_prefix="$build/" "$scratch" tests/fuzz/corpus
"$build/tests/fuzz/brevanor_fuzz_pattern" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
    -dict=tests/fuzz/pattern.dict -print_final_stats=1 -artifact_prefix="$build/pattern-" \
    "$pattern_scratch" tests/fuzz/pattern-corpus
