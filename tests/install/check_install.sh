#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks the tree a desktop expects, then
# builds the Debian package and checks it as a distribution would: lintian, the
# AppStream metadata and the desktop entry. Tools that are not installed are passed
# over; without dpkg-deb or cpack the package part is skipped (exit 77).
set -euo pipefail
# shellcheck source=SCRIPTDIR/../../tools/process_group.sh
source "$(dirname "$0")/../../tools/process_group.sh"
build=$1
id=org.example.FunctionGraphs

fail() { echo "FAIL: $*"; exit 1; }
have() { command -v "$1" >/dev/null; }

# The long steps (install, cpack, lintian) run in a process group of their own, waited for
# in the background, so that on a signal this script ends them and what they started
# before it removes the scratch tree they write in.
step=
in_own_group() {
    set -m
    "$@" &
    step=$!
    set +m
    local status=0
    wait "$step" || status=$?
    step=
    return "$status"
}
# shellcheck disable=SC2317 # run by the EXIT trap
clean_up() {
    set +e
    if [ -n "$step" ]; then
        end_group "$step"
    fi
    rm -rf "$scratch"
}
scratch=$(mktemp -d)
trap clean_up EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
root=$scratch/usr

# Whether a program holds TEXT as a whole string: as bytes, or as the UTF-16 that Qt's
# QStringLiteral keeps. grep reads all that strings prints, as an early exit would fail
# the pipe under pipefail. Passed over without strings (binutils).
holds_string() {
    have strings || return 0
    { strings -a "$1"; strings -a -e l "$1"; } | grep -xF -- "$2" >/dev/null
}

in_own_group cmake --install "$build" --prefix "$root" >/dev/null

[ -x "$root/bin/function-graphs" ] || fail "the program is not installed as an executable"

desktop=$root/share/applications/$id.desktop
[ -f "$desktop" ] || fail "no desktop entry named after the application's id"
grep -qx 'Exec=function-graphs' "$desktop" || fail "the desktop entry does not start the program"
grep -qx 'Icon=function-graphs' "$desktop" || fail "the desktop entry names another icon"
grep -qx 'Name=Function Graphs' "$desktop" || fail "the desktop entry has another name"
# Without it a dock cannot match the running window to its launcher.
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[ -n "$wm_class" ] || fail "the desktop entry has no StartupWMClass"
[ "$(echo "$wm_class" | wc -l)" -eq 1 ] || fail "the desktop entry has more than one StartupWMClass"
holds_string "$root/bin/function-graphs" "$wm_class" \
    || fail "the program does not carry the window class $wm_class of its desktop entry"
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

# A desktop ties the launcher, the software centre's page and the running program together
# by the application id, so every place that names it must name the same one.
[ "$(ls "$root/share/applications")" = "$id.desktop" ] \
    || fail "the desktop entries installed are not just $id.desktop: $(ls "$root/share/applications")"
appstream_ids=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo")
[ "$appstream_ids" = "$id" ] || fail "the AppStream ids are not just $id: $appstream_ids"
launchables=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
[ "$launchables" = "$(basename "$desktop")" ] \
    || fail "the AppStream launchables are not just $(basename "$desktop"): $launchables"
holds_string "$root/bin/function-graphs" "$id" || fail "the program does not carry the application id $id"

man=$root/share/man/man1/function-graphs.1.gz
[ -f "$man" ] || fail "no manual page"
gzip -t "$man" || fail "the manual page is not gzipped"
zcat "$man" | grep -q '^\.SH KEYS AND MENU' || fail "the manual page lacks its keys"
[ -f "$root/share/doc/function-graphs/copyright" ] || fail "no copyright file"
[ -f "$root/share/doc/function-graphs/changelog.gz" ] || fail "no changelog"

# A PNG's width and height are the big-endian words at bytes 16 and 20.
png_size() {
    local bytes
    read -r -a bytes < <(od -An -tu1 -j16 -N8 "$1")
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
make_package() { cd "$build" && cpack -G DEB -B "$scratch/package" >/dev/null; }
in_own_group make_package
deb=$(ls "$scratch"/package/*.deb)
contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/function-graphs ./usr/share/applications/$id.desktop \
            ./usr/share/metainfo/$id.metainfo.xml ./usr/share/man/man1/function-graphs.1.gz \
            ./usr/share/doc/function-graphs/copyright ./usr/share/icons/hicolor/48x48/apps/function-graphs.png; do
    grep -q " $path\$" <<<"$contents" || fail "the package lacks $path"
done
[ "$(dpkg-deb -f "$deb" Package)" = "function-graphs" ] || fail "the package has another name"
dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6 || fail "the package does not depend on Qt Widgets"

if have lintian; then
    # Running as root only earns a notice; anything else is a finding. Lintian leaves
    # temporary files behind, so they go into the scratch tree.
    TMPDIR=$scratch in_own_group lintian --fail-on none "$deb" >"$scratch/lintian" 2>&1 || true
    findings=$(grep -v "running with root privileges" "$scratch/lintian" || true)
    [ -z "$findings" ] || fail "lintian: $findings"
fi
echo "the package is complete and lintian clean"
