#!/usr/bin/env bash
# Builds the Debian package from a built tree into a scratch directory and
# checks what it would install: the program, the launcher entry, the icons,
# the metadata and the documentation in their standard places, all valid,
# and the dependencies. With "lintian" it runs lintian on the package
# instead, which must report no error and no warning. Usage: check-package.sh BUILD_DIR APP_ID [lintian]
set -euo pipefail
build=$1 id=$2 check=${3:-contents}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch" >"$scratch/cpack.log" \
    || { cat "$scratch/cpack.log"; exit 1; }
deb=$(ls "$scratch"/brevanor_*.deb)
if [ "$check" = lintian ]; then
    lintian --version
    exec lintian --info --fail-on error,warning "$deb"
fi
dpkg-deb -x "$deb" "$scratch/root"

fail() { echo "FAIL: $*" >&2; exit 1; }
doc=usr/share/doc/brevanor
for file in usr/bin/brevanor \
            "usr/share/applications/$id.desktop" \
            "usr/share/metainfo/$id.metainfo.xml" \
            "usr/share/icons/hicolor/16x16/apps/$id.png" \
            "usr/share/icons/hicolor/32x32/apps/$id.png" \
            "usr/share/icons/hicolor/48x48/apps/$id.png" \
            "usr/share/icons/hicolor/scalable/apps/$id.svg" \
            $doc/copyright $doc/changelog.gz usr/share/man/man6/brevanor.6.gz \
            usr/share/brevanor/patterns/spaceships/glider.rle \
            usr/share/brevanor/patterns/guns/gosper-glider-gun.rle; do
    [ -s "$scratch/root/$file" ] || fail "the package lacks /$file"
done
[ -x "$scratch/root/usr/bin/brevanor" ] || fail "/usr/bin/brevanor is not executable"
unexpected=$(cd "$scratch/root" && find . -type f | grep -v -e '^./usr/bin/brevanor$' \
    -e "^./usr/share/applications/" -e "^./usr/share/metainfo/" -e "^./usr/share/icons/hicolor/" \
    -e "^./$doc/" -e "^./usr/share/man/man6/" -e "^./usr/share/brevanor/patterns/.*\.rle$" || true)
[ -z "$unexpected" ] || fail "unexpected files: $unexpected"

# The pattern collection, every file of it as in the source tree.
patterns=$(dirname "$0")/../../patterns
diff -r "$patterns" "$scratch/root/usr/share/brevanor/patterns" >/dev/null \
    || fail "the package's patterns differ from $patterns: $(diff -rq "$patterns" "$scratch/root/usr/share/brevanor/patterns")"

# A PNG's width and height are the big-endian words at bytes 16 to 23.
png_size() { od -An -j16 -N8 -tx1 "$1" | tr -d ' \n'; }
for size in 16 32 48; do
    [ "$(png_size "$scratch/root/usr/share/icons/hicolor/${size}x$size/apps/$id.png")" \
        = "$(printf '%08x%08x' "$size" "$size")" ] || fail "the ${size}x$size icon is not $size x $size"
done
grep -q "^Icon=$id$" "$scratch/root/usr/share/applications/$id.desktop" || fail "launcher icon is not $id"
grep -q "^Exec=brevanor$" "$scratch/root/usr/share/applications/$id.desktop" || fail "launcher runs no brevanor"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$scratch/root/usr/share/applications/$id.desktop"
fi

# The libraries as dpkg-shlibdeps found them, and what the window needs
# beyond them: Qt's X11 platform plugin and the layout's font.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6; do
    [[ $depends == *"$library "* ]] || fail "Depends lacks $library: $depends"
done
for package in qt6-qpa-plugins fonts-liberation; do
    [[ ", $depends," == *", $package,"* ]] || fail "Depends lacks $package: $depends"
done
[ "$(dpkg-deb -f "$deb" Recommends)" = qt6-wayland ] || fail "Recommends is not qt6-wayland"
echo "$(basename "$deb"): Depends: $depends"

# The changelog's latest entry is this version; the copyright file is
# machine-readable and states the licence that the metadata states.
zcat "$scratch/root/$doc/changelog.gz" >"$scratch/changelog"
version=$(dpkg-deb -f "$deb" Version)
[ "$(dpkg-parsechangelog -l "$scratch/changelog" -S Version)" = "$version" ] \
    || fail "the changelog's latest entry is not version $version"
copyright="$scratch/root/$doc/copyright"
head -n1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    || fail "the copyright file is not machine-readable"
licence=$(sed -n 's:.*<project_license>\(.*\)</project_license>.*:\1:p' \
    "$scratch/root/usr/share/metainfo/$id.metainfo.xml")
grep -qx "License: $licence" "$copyright" || fail "the copyright file does not state the licence $licence"
grep -qx "Copyright: .* Brevanor developers" "$copyright" || fail "the copyright file names no holder"
# The manual page, as man renders it: its name line and no complaint.
if command -v man >/dev/null; then
    page=$(MANWIDTH=80 man --warnings -l "$scratch/root/usr/share/man/man6/brevanor.6.gz" 2>&1)
    grep -q "brevanor - Conway's Game of Life" <<<"$page" || fail "the manual page has no name line: $page"
    ! grep -q "warning" <<<"$page" || fail "man warns about the manual page: $page"
fi
