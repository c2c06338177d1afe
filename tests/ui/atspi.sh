#!/usr/bin/env bash
# Runs the screen-reader test against a real accessibility bus: a private D-Bus session
# with the AT-SPI bus launched in it and a private X server, as a desktop with a screen
# reader has them. Exits 77 (skipped) when those programs are not installed here.
set -euo pipefail
test_program=$1
launcher=/usr/libexec/at-spi-bus-launcher
for needed in dbus-run-session xvfb-run "$launcher"; do
    if ! command -v "$needed" >/dev/null; then
        echo "$needed is not installed; skipping the AT-SPI test"
        exit 77
    fi
done
dbus-run-session -- xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24 -dpi 96" bash -c '
    "$1" --launch-immediately &
    launcher=$!
    trap "kill $launcher 2>/dev/null" EXIT
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$2" screenReadersHearTheResult -platform xcb
' atspi "$launcher" "$test_program" 2> >(grep -v "Failed to set fd limit" >&2)
