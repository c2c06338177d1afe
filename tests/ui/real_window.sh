#!/usr/bin/env bash
# Starts the real program on a private X server, checks from a screenshot of its window
# that the first plot is there, closes the window and expects the program to end cleanly.
# Exits 77 (skipped) when no X server can be started here.
set -euo pipefail
program=$1
probe=$2

if ! command -v xvfb-run >/dev/null; then
    echo "xvfb-run is not installed; skipping the real-window test"
    exit 77
fi

xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24 -dpi 96" bash -c '
    set -u
    "$1" &
    pid=$!
    "$2" --title "Function Graphs" --expect-plot --close
    probed=$?
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "the program did not end after its window was closed"
        kill "$pid"
        exit 1
    fi
    wait "$pid"
    status=$?
    echo "probe: $probed, program: $status"
    [ "$probed" -eq 0 ] && [ "$status" -eq 0 ]
' real_window "$program" "$probe"
