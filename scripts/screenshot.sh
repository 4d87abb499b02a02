#!/usr/bin/env bash
# Regenerates docs/screenshot.png: the real window in a private Xvfb, after
# the default text has been converted, so that the lime and red first copy
# shows. Builds the program first if needed.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
[ -x "$build/src/app/brevanor" ] || { cmake -S . -B "$build" -G Ninja && cmake --build "$build"; }
/usr/bin/python3 tests/e2e/brevanor_e2e.py "$build/src/app/brevanor" --screenshot docs/screenshot.png
echo "wrote docs/screenshot.png"
