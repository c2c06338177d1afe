#!/usr/bin/env bash
# Runs a command on a private X server at 96 dpi and stops the server afterwards. The
# server picks a free display number itself (-displayfd), so several of these can start
# at the same moment, which xvfb-run's own choice of a number does not survive.
#   with_xvfb.sh COMMAND [ARGUMENTS...]
set -euo pipefail
scratch=$(mktemp -d)
mkfifo "$scratch/display"
# -noreset: a server that resets when its last client leaves refuses connections meanwhile.
Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -nolisten tcp -noreset 3>"$scratch/display" 2>"$scratch/log" &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$scratch"' EXIT
if ! read -r -t 30 number <"$scratch/display"; then
    echo "Xvfb did not start:"; cat "$scratch/log"
    exit 1
fi
DISPLAY=:$number "$@"
