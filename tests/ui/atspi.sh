#!/usr/bin/env bash
# Runs a command on a desktop as a screen reader sees it: a private D-Bus session with
# the AT-SPI bus launched in it, a private X server, and Qt's accessibility bridge on.
# Exits 77 (skipped) when those programs are not installed here.
#   atspi.sh COMMAND [ARGUMENTS...]
set -euo pipefail
launcher=/usr/libexec/at-spi-bus-launcher
for needed in dbus-run-session Xvfb "$launcher"; do
    if ! command -v "$needed" >/dev/null; then
        echo "$needed is not installed; skipping the AT-SPI test"
        exit 77
    fi
done
dbus-run-session -- "$(dirname "$0")/../../tools/with_xvfb.sh" bash -c '
    "$1" --launch-immediately &
    launcher=$!
    trap "kill $launcher 2>/dev/null" EXIT
    shift
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@"
' atspi "$launcher" "$@" 2> >(grep -v "Failed to set fd limit" >&2)
