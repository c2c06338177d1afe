#!/usr/bin/env bash
# Takes the README's screenshot: the real window on a private X server at 96 dpi.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/screenshot.png}
cmake --build build --target function-graphs x11windowprobe >/dev/null
xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24 -dpi 96" bash -c '
    "$1" & pid=$!
    "$2" --title "Function Graphs" --expect-plot --save "$3" --close
    wait "$pid"
' screenshot build/src/function-graphs build/tools/x11windowprobe "$out"
echo "saved $out"
