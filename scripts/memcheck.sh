#!/usr/bin/env bash
# Runs every test executable of a build under valgrind's memcheck, with the
# environment ctest gives it, and fails on any memory error or definite leak.
# Qt's and fontconfig's own findings are suppressed narrowly in
# tests/sanitizers/valgrind.supp. Too slow for CI; run it by hand.
#
#   scripts/memcheck.sh [build folder, default build] [test name regex]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
filter=${2:-.}
[ -f "$build/CTestTestfile.cmake" ] || cmake -S . -B "$build" -G Ninja
cmake --build "$build"
logs="$build/memcheck"
mkdir -p "$logs"

# name, environment and command of each test, one test per line, tab-separated.
tests=$(ctest --test-dir "$build" --show-only=json-v1 | python3 -c '
import json, shlex, sys
for test in json.load(sys.stdin)["tests"]:
    env = []
    for prop in test.get("properties", []):
        if prop["name"] == "ENVIRONMENT":
            env = prop["value"]
    print(test["name"], " ".join(shlex.quote(e) for e in env), " ".join(shlex.quote(c) for c in test["command"]), sep="\t")
')

failed=0
while IFS=$'\t' read -r name environment command; do
    [[ $name =~ $filter ]] || continue
    program=$(eval "printf '%s\n' $command" | head -n1)
    if ! head -c4 "$program" 2>/dev/null | grep -q ELF; then
        echo "skip $name: not a program of its own"
        continue
    fi
    log="$logs/$name.log"
    if eval "env $environment valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite \
            --errors-for-leak-kinds=definite --error-exitcode=99 --num-callers=40 \
            --suppressions=tests/sanitizers/valgrind.supp --log-file=$log $command" >"$logs/$name.out" 2>&1; then
        status=ok
    else
        status="FAILED ($?)"
        failed=1
    fi
    echo "$name: $status; $(grep -h 'ERROR SUMMARY' "$log" | sed 's/^==[0-9]*== //'); \
$(grep -h 'definitely lost:' "$log" | sed 's/^==[0-9]*== *//' || echo 'no leak')"
done <<< "$tests"
exit $failed
