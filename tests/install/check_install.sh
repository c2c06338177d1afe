#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks the tree a desktop expects, then
# builds the Debian package and checks its contents.
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/usr

fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$root" >/dev/null

[ -x "$root/bin/function-graphs" ] || fail "the program is not installed as an executable"

desktop=$root/share/applications/function-graphs.desktop
[ -f "$desktop" ] || fail "no desktop entry"
grep -qx 'Exec=function-graphs' "$desktop" || fail "the desktop entry does not start the program"
grep -qx 'Icon=function-graphs' "$desktop" || fail "the desktop entry names another icon"
grep -qx 'Name=Function Graphs' "$desktop" || fail "the desktop entry has another name"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
fi

# A PNG's width and height are the big-endian words at bytes 16 and 20.
png_size() {
    local bytes
    bytes=($(od -An -tu1 -j16 -N8 "$1"))
    echo "$(( (bytes[0] << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3] ))x$(( (bytes[4] << 24) | (bytes[5] << 16) | (bytes[6] << 8) | bytes[7] ))"
}
for size in 16 24 32 48 64 128 256; do
    icon=$root/share/icons/hicolor/${size}x${size}/apps/function-graphs.png
    [ -f "$icon" ] || fail "no ${size}px icon"
    [ "$(head -c 4 "$icon" | od -An -c | tr -d ' ')" = "211PNG" ] || fail "the ${size}px icon is not a PNG"
    [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "the ${size}px icon is $(png_size "$icon")"
done

installed=$(cd "$root" && find . -type f | sort)
[ "$(echo "$installed" | wc -l)" -eq 9 ] || fail "unexpected files installed: $installed"

(cd "$build" && cpack -G DEB -B "$scratch/package" >/dev/null)
deb=$(ls "$scratch"/package/*.deb)
contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/function-graphs ./usr/share/applications/function-graphs.desktop \
            ./usr/share/icons/hicolor/48x48/apps/function-graphs.png; do
    grep -q " $path\$" <<<"$contents" || fail "the package lacks $path"
done
[ "$(dpkg-deb -f "$deb" Package)" = "function-graphs" ] || fail "the package has another name"
dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6 || fail "the package does not depend on Qt Widgets"

echo "installed tree and package are complete"
