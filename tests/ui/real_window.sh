#!/usr/bin/env bash
# Starts the real program on a private X server, checks from a screenshot of its window
# that the first plot is there, closes the window and expects the program to end cleanly.
# Exits 77 (skipped) when no X server can be started here.
set -euo pipefail
program=$1
probe=$2

if ! command -v Xvfb >/dev/null; then
    echo "Xvfb is not installed; skipping the real-window test"
    exit 77
fi

tools=$(dirname "$0")/../../tools
"$tools/with_xvfb.sh" "$tools/probe_window.sh" "$program" "$probe" \
    --title "Function Graphs" --expect-plot --close
