#!/usr/bin/env bash
# Measures the visible generation cycle: the real main window under Xvfb, Run
# at a 0 ms pause for a few seconds, then Stop. With BREVANOR_PLATFORM=wayland
# the window is a Wayland client of weston (its X11 backend, in the Xvfb)
# instead, and QT_SCALE_FACTOR, if set, scales it on either; BREVANOR_PAUSE
# sets the slider's pause, in ms, instead of 0. Prints the time until the
# window is up, the generations per second next to the engine's share of
# each cycle (the engine's mean ns per
# generation from brevanor_bench over the same generations) and the time of a
# whole-board paint, and checks that the board after the run is the one the
# engine alone computes. With BREVANOR_SYSCALLS=1 it then runs the cycle twice
# more under `strace -c -f`, for SECONDS and for none (start-up, one
# generation and the whole-board paints), and prints the system calls per
# generation of the difference, by call. With BREVANOR_STATISTICS_WINDOW=1
# the statistics window is open beside the main window during the run, and
# its redraws a second are printed. With
# BREVANOR_PROFILE=1 the run is sampled by `perf record`, and the shares of
# the program's processor time spent on the statistics (the series and the
# settle detector), on the statistics window and on the engine's generation
# are printed: on a machine as loaded as these, the share moves far less
# from run to run than the rate does.
#
#   [BREVANOR_PLATFORM=xcb|wayland] [QT_SCALE_FACTOR=F] [BREVANOR_STATISTICS_WINDOW=1] [BREVANOR_SOUP_SEARCH=1] [BREVANOR_PAUSE=MS] [BREVANOR_PIN=1] [BREVANOR_SYSCALLS=1] [BREVANOR_PROFILE=1] scripts/measure-cycle.sh [BUILD_DIR [SECONDS [BOARD_FILE]]]
set -euo pipefail
platform=${BREVANOR_PLATFORM:-xcb}
scale=${QT_SCALE_FACTOR:-1}
pause=${BREVANOR_PAUSE:-0}
build=${1:-build}
seconds=${2:-5}
board=${3:-}
bench=$build/bench/brevanor_bench
cycle=$build/bench/brevanor_cycle
[ -x "$bench" ] && [ -x "$cycle" ] || { echo "build first: $bench and $cycle are missing" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=
weston_pid=
cleanup() {
    # weston first, and once it is gone its X server.
    [ -n "$weston_pid" ] && { kill "$weston_pid" 2>/dev/null; wait "$weston_pid" 2>/dev/null; } || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# -displayfd picks a free display and reports it once the server is ready.
# The screen is 1280 x 1024 logical pixels at the scale, so that a scaled
# window fits it whole, as it opens on a real screen of that density.
screen=$(awk -v s="$scale" 'BEGIN { printf "%dx%d", 1280 * s + 0.5, 1024 * s + 0.5 }')
# With BREVANOR_PIN=1 the window system runs on the second processor and the
# program on the first: whether the two happen to share one changes the
# program's time per generation by half again from run to run.
pin_server=()
pin_program=()
if [ "${BREVANOR_PIN:-0}" = 1 ]; then
    pin_server=(taskset -c 1)
    pin_program=(taskset -c 0)
fi
${pin_server[@]+"${pin_server[@]}"} Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
display=:$(head -n1 "$work/display")

mkdir -m 700 "$work/runtime"
server_pids=$xvfb_pid
if [ "$platform" = wayland ]; then
    printf '[core]\nidle-time=0\n[shell]\npanel-position=none\nanimation=none\nstartup-animation=none\n[input-method]\npath=\n' >"$work/weston.ini"
    DISPLAY=$display XDG_RUNTIME_DIR=$work/runtime ${pin_server[@]+"${pin_server[@]}"} weston --backend=x11-backend.so --use-pixman \
        --socket=cycle --config="$work/weston.ini" --width="${screen%x*}" --height="${screen#*x}" --log="$work/weston.log" &
    weston_pid=$!
    for _ in $(seq 100); do [ -S "$work/runtime/cycle" ] && break; sleep 0.1; done
    [ -S "$work/runtime/cycle" ] || { echo "weston did not start" >&2; exit 1; }
    server_pids="$xvfb_pid $weston_pid"
    run_env=(XDG_RUNTIME_DIR="$work/runtime" WAYLAND_DISPLAY=cycle QT_QPA_PLATFORM=wayland)
else
    run_env=(DISPLAY="$display" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb)
fi
# The window system's processor time (user + system, in clock ticks): the X
# server's, and weston's too under Wayland.
server_ticks() { for pid in $server_pids; do awk '{ print $14 + $15 }' "/proc/$pid/stat"; done | awk '{ t += $1 } END { print t }'; }
ticks_before=$(server_ticks)
profiler=()
if [ "${BREVANOR_PROFILE:-0}" = 1 ]; then
    command -v perf >/dev/null || { echo "BREVANOR_PROFILE=1 needs perf (Debian package linux-perf)" >&2; exit 1; }
    profiler=(perf record -q -o "$work/perf.data")
fi
env -u DISPLAY -u WAYLAND_DISPLAY "${run_env[@]}" QT_SCALE_FACTOR="$scale" \
    ${pin_program[@]+"${pin_program[@]}"} ${profiler[@]+"${profiler[@]}"} ${BREVANOR_CYCLE_WRAPPER:-} "$cycle" --seconds "$seconds" \
    --pause "$pause" --board-out "$work/window.txt" $board >"$work/cycle.txt"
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
window_ms=$(awk '$1 == "window-up-ms" { print $2 }' "$work/cycle.txt")
took=$(awk '$1 == "seconds" { print $2 }' "$work/cycle.txt")

awk -v g="$generations" -v r="$rate" -v e="$engine_ns" -v same="$same" -v p="$processor" -v x="$server_seconds" -v w="$whole_us" \
    -v up="$window_ms" -v pause="$pause" -v took="$took" \
    -v where="$platform at scale $scale" -v server="$([ "$platform" = wayland ] && echo "weston and the X server" || echo "the X server")" 'BEGIN {
    cycle_ns = 1e9 / r
    printf "window up:     %.0f ms from the start\n", up
    printf "visible cycle: %d generations/s at %d ms on %s (%d generations, %.1f us each)\n", r, pause, where, g, cycle_ns / 1000
    printf "engine:        %.0f ns per generation, %.1f %% of the cycle\n", e, 100 * e / cycle_ns
    printf "processor:     %.1f us per generation in the program, %.1f us in %s; the program %.1f %% of a core\n", 1e6 * p / g, 1e6 * x / g, server, 100 * p / took
    printf "whole board:   %d us per paint of a whole random board\n", w
    printf "final board:   %s\n", same
}'
[ "${BREVANOR_STATISTICS_WINDOW:-0}" = 1 ] && awk -v took="$took" '$1 == "statistics-window-redraws" {
    printf "statistics:    the window open during the run, redrawn %.1f times a second\n", $2 / took }' "$work/cycle.txt"
awk '$1 == "answer-ms-median" { m = $2 } $1 == "answer-ms-max" { x = $2 } END { if (m != "") printf "answer:        a timer of the window late by %.2f ms (median), %.2f ms at most\n", m, x }' "$work/cycle.txt"
[ "${BREVANOR_SOUP_SEARCH:-0}" = 1 ] && awk '$1 == "soups" { n = $2 } $1 == "soups/s" { r = $2 } END { printf "soup search:   %d soups beside the run, %d a second\n", n, r }' "$work/cycle.txt"
if [ "${BREVANOR_PROFILE:-0}" = 1 ]; then
    # Shares of all the program's samples, the kernel's on its behalf included.
    perf report -i "$work/perf.data" --stdio --sort sym 2>/dev/null | awk '
        $1 ~ /%$/ {
            share = $1 + 0
            name = $0
            sub(/^[^]]*\] /, "", name)
            if (name ~ /^(FollowGeneration|FollowPlane|IsFollowed|HashPlane|PackPlane|UnpackPlane|BoardSeries::|SettleDetector::|GenerationStatistics::)/)
                statistics += share
            else if (name ~ /^(StatisticsWindow::|PopulationCurve::)/)
                window += share
            else if (name ~ /^ComputeNextGeneration/)
                engine += share
        }
        END { printf "profile:       statistics %.2f %%, statistics window %.2f %%, ComputeNextGeneration %.2f %% of the program'"'"'s samples\n", statistics, window, engine }'
fi
[ "$same" = "the same as the engine's alone" ] || exit 1

if [ "${BREVANOR_SYSCALLS:-0}" = 1 ]; then
    # strace slows the program several times over: the calls it counts, not
    # the rate, are the figure.
    count_calls() {
        env -u DISPLAY -u WAYLAND_DISPLAY "${run_env[@]}" QT_SCALE_FACTOR="$scale" \
            strace -c -f -o "$work/strace-$1.txt" "$cycle" --seconds "$1" $board >"$work/cycle-$1.txt"
    }
    count_calls "$seconds"
    count_calls 0
    awk -v long="$work/strace-$seconds.txt" -v short="$work/strace-0.txt" \
        -v gl="$(awk '$1 == "generations" { print $2 }' "$work/cycle-$seconds.txt")" \
        -v gs="$(awk '$1 == "generations" { print $2 }' "$work/cycle-0.txt")" '
        # strace -c lines: % time, seconds, usecs/call, calls, [errors,] syscall
        FNR == 1 { file++ }
        $1 ~ /^[0-9.]+$/ && NF >= 5 { calls[file, $NF] += $4; names[$NF] = 1 }
        END {
            g = gl - gs
            for (n in names) { d = calls[1, n] - calls[2, n]; if (n != "total") { per[n] = d / g; total += d } }
            printf "syscalls:      %.1f per generation (strace -c -f, %d generations)", total / g, g
            for (n in per) if (per[n] >= 0.05) printf ", %s %.2f", n, per[n]
            printf "\n"
        }' "$work/strace-$seconds.txt" "$work/strace-0.txt"
fi
