#!/usr/bin/env bash
# Run on an X display: starts the program, lets the window probe look at its window and
# close it, and expects the program to end by itself soon after. Fails if the probe
# fails or the program does not end; never waits for ever, and leaves nothing running.
#   probe_window.sh PROGRAM PROBE [PROBE ARGUMENTS...]
set -u
program=$1
probe=$2
shift 2

# Ends a process this script started and waits for it; kills it if SIGTERM is not enough.
end() {
    local pid=$1
    [ -n "$pid" ] || return 0
    kill -TERM "$pid" 2>/dev/null
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
}
program_pid=
probe_pid=
# shellcheck disable=SC2317 # run by the EXIT trap
end_all() {
    end "$probe_pid"
    end "$program_pid"
}
trap end_all EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

"$program" &
program_pid=$!
# In the background so that a signal is acted on at once, not when the probe ends.
"$probe" "$@" &
probe_pid=$!
wait "$probe_pid"
probed=$?
probe_pid=
for _ in $(seq 100); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$program_pid" 2>/dev/null; then
    echo "the program did not end after its window was closed"
    exit 1
fi
wait "$program_pid"
status=$?
program_pid=
echo "probe: $probed, program: $status"
[ "$probed" -eq 0 ] && [ "$status" -eq 0 ]
