#!/usr/bin/env bash
# Takes the README's screenshot: the real window on a private X server at 96 dpi.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/screenshot.png}
cmake --build build --target function-graphs x11windowprobe >/dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
tools/with_xvfb.sh tools/probe_window.sh build/src/function-graphs build/tools/x11windowprobe \
    --title "Function Graphs" --expect-plot --save "$scratch/shot.png" --close \
    || { echo "no screenshot taken"; exit 1; }
[ -s "$scratch/shot.png" ] || { echo "no screenshot taken"; exit 1; }
mv "$scratch/shot.png" "$out"
echo "saved $out"
