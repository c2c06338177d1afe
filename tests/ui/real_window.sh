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

xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24 -dpi 96" \
    "$(dirname "$0")/../../tools/probe_window.sh" "$program" "$probe" \
    --title "Function Graphs" --expect-plot --close
