#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Brevanor
# need. Safe to run again: it does nothing when everything is in place.
set -euo pipefail

packages=(
    # build
    build-essential cmake ninja-build qt6-base-dev libgl-dev
    # compressed pattern files
    zlib1g-dev
    # animated GIFs of the board
    libgif-dev
    # engine benchmark, and the instruction counts of the README's figures
    libbenchmark-dev valgrind
    # the system calls per generation that measure-cycle.sh counts
    strace
    # Qt's X11 platform plugin; the layout's font, or one with its metrics
    qt6-qpa-plugins fonts-liberation
    # cells filled straight into an X window
    libxcb1-dev pkg-config
    # tests in a real X window
    xvfb xauth openbox xdotool x11-utils wmctrl imagemagick python3 python3-xlib
    # the same tests under a Wayland compositor, and Qt's Wayland platform
    weston qt6-wayland
    # the Debian package (dpkg-shlibdeps) and the checks of the desktop files
    dpkg-dev lintian desktop-file-utils appstream
    # fuzzing (clang's libFuzzer)
    clang libclang-rt-14-dev
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

run_as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}
run_as_root apt-get update
run_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
