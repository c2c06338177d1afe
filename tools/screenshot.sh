#!/usr/bin/env bash
# Takes the README's screenshot: the real window on a private X server at 96 dpi.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/screenshot.png}
cmake --build build --target function-graphs x11windowprobe >/dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24 -dpi 96" bash -c '
    set -u
    "$1" &
    pid=$!
    "$2" --title "Function Graphs" --expect-plot --save "$3" --close
    probed=$?
    # The probe closes the window; the program must end by itself shortly after.
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "the program did not end after its window was closed"
        kill "$pid"
        exit 1
    fi
    [ "$probed" -eq 0 ]
' screenshot build/src/function-graphs build/tools/x11windowprobe "$scratch/shot.png" \
    || { echo "no screenshot taken"; exit 1; }
[ -s "$scratch/shot.png" ] || { echo "no screenshot taken"; exit 1; }
mv "$scratch/shot.png" "$out"
echo "saved $out"
