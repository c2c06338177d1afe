#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks the tree a desktop expects, then
# builds the Debian package and checks it as a distribution would: lintian, the
# AppStream metadata and the desktop entry. Tools that are not installed are passed
# over; without dpkg-deb or cpack the package part is skipped (exit 77).
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/usr
id=org.example.FunctionGraphs

fail() { echo "FAIL: $*"; exit 1; }
have() { command -v "$1" >/dev/null; }

cmake --install "$build" --prefix "$root" >/dev/null

[ -x "$root/bin/function-graphs" ] || fail "the program is not installed as an executable"

desktop=$root/share/applications/$id.desktop
[ -f "$desktop" ] || fail "no desktop entry named after the application's id"
grep -qx 'Exec=function-graphs' "$desktop" || fail "the desktop entry does not start the program"
grep -qx 'Icon=function-graphs' "$desktop" || fail "the desktop entry names another icon"
grep -qx 'Name=Function Graphs' "$desktop" || fail "the desktop entry has another name"
if have desktop-file-validate; then
    desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
fi

metainfo=$root/share/metainfo/$id.metainfo.xml
[ -f "$metainfo" ] || fail "no AppStream metadata"
grep -q "<id>$id</id>" "$metainfo" || fail "the AppStream id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" \
    || fail "the AppStream metadata does not launch the desktop entry"
if have appstreamcli; then
    appstreamcli validate --no-net "$metainfo" || fail "the AppStream metadata is not valid"
fi

man=$root/share/man/man1/function-graphs.1.gz
[ -f "$man" ] || fail "no manual page"
gzip -t "$man" || fail "the manual page is not gzipped"
zcat "$man" | grep -q '^\.SH KEYS AND MENU' || fail "the manual page lacks its keys"
[ -f "$root/share/doc/function-graphs/copyright" ] || fail "no copyright file"
[ -f "$root/share/doc/function-graphs/changelog.gz" ] || fail "no changelog"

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
[ "$(echo "$installed" | wc -l)" -eq 13 ] || fail "unexpected files installed: $installed"
echo "the installed tree is complete"

if ! have dpkg-deb || ! have cpack; then
    echo "dpkg-deb or cpack is not installed; skipping the package checks"
    exit 77
fi
(cd "$build" && cpack -G DEB -B "$scratch/package" >/dev/null)
deb=$(ls "$scratch"/package/*.deb)
contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/function-graphs ./usr/share/applications/$id.desktop \
            ./usr/share/metainfo/$id.metainfo.xml ./usr/share/man/man1/function-graphs.1.gz \
            ./usr/share/doc/function-graphs/copyright ./usr/share/icons/hicolor/48x48/apps/function-graphs.png; do
    grep -q " $path\$" <<<"$contents" || fail "the package lacks $path"
done
[ "$(dpkg-deb -f "$deb" Package)" = "function-graphs" ] || fail "the package has another name"
dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6 || fail "the package does not depend on Qt Widgets"
dpkg-deb -f "$deb" Depends | grep -q libqt6svg6 || fail "the package does not depend on Qt SVG"

if have lintian; then
    # Running as root only earns a notice; anything else is a finding.
    findings=$(lintian --fail-on none "$deb" 2>&1 | grep -v "running with root privileges" || true)
    [ -z "$findings" ] || fail "lintian: $findings"
fi
echo "the package is complete and lintian clean"
