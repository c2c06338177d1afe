#!/usr/bin/env bash
# Run on an X display: starts the program, lets the window probe look at its window and
# close it, and expects the program to end by itself soon after. Fails if the probe
# fails or the program does not end; never waits for ever.
#   probe_window.sh PROGRAM PROBE [PROBE ARGUMENTS...]
set -u
program=$1
probe=$2
shift 2
"$program" &
pid=$!
"$probe" "$@"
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
