#!/usr/bin/env bash
# Builds the Debian package from a built tree into a scratch directory and
# checks what it would install: the program, the launcher entry, the icons
# and the metadata in their standard places, all valid, and the computed
# dependencies. Usage: check-package.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1 id=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch" >"$scratch/cpack.log" \
    || { cat "$scratch/cpack.log"; exit 1; }
deb=$(ls "$scratch"/brevanor_*.deb)
dpkg-deb -x "$deb" "$scratch/root"

fail() { echo "FAIL: $*" >&2; exit 1; }
for file in usr/bin/brevanor \
            "usr/share/applications/$id.desktop" \
            "usr/share/metainfo/$id.metainfo.xml" \
            "usr/share/icons/hicolor/32x32/apps/$id.png" \
            "usr/share/icons/hicolor/48x48/apps/$id.png" \
            "usr/share/icons/hicolor/scalable/apps/$id.svg"; do
    [ -s "$scratch/root/$file" ] || fail "the package lacks /$file"
done
[ -x "$scratch/root/usr/bin/brevanor" ] || fail "/usr/bin/brevanor is not executable"
unexpected=$(cd "$scratch/root" && find . -type f | grep -v -e '^./usr/bin/brevanor$' \
    -e "^./usr/share/applications/" -e "^./usr/share/metainfo/" -e "^./usr/share/icons/hicolor/" || true)
[ -z "$unexpected" ] || fail "unexpected files: $unexpected"

# A PNG's width and height are the big-endian words at bytes 16 to 23.
png_size() { od -An -j16 -N8 -tx1 "$1" | tr -d ' \n'; }
[ "$(png_size "$scratch/root/usr/share/icons/hicolor/32x32/apps/$id.png")" = 0000002000000020 ] \
    || fail "the 32x32 icon is not 32 x 32"
[ "$(png_size "$scratch/root/usr/share/icons/hicolor/48x48/apps/$id.png")" = 0000003000000030 ] \
    || fail "the 48x48 icon is not 48 x 48"
grep -q "^Icon=$id$" "$scratch/root/usr/share/applications/$id.desktop" || fail "launcher icon is not $id"
grep -q "^Exec=brevanor$" "$scratch/root/usr/share/applications/$id.desktop" || fail "launcher runs no brevanor"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$scratch/root/usr/share/applications/$id.desktop"
fi

depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6; do
    [[ $depends == *"$library "* ]] || fail "Depends lacks $library: $depends"
done
[ "$(dpkg-deb -f "$deb" Recommends)" = fonts-liberation ] || fail "Recommends is not fonts-liberation"
echo "$(basename "$deb"): Depends: $depends"
