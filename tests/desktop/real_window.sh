#!/usr/bin/env bash
# Starts the real program on a private X server, checks from a screenshot of its window
# that the first plot is there and that its WM_CLASS matches the desktop entry's
# StartupWMClass (else a dock shows the window apart from its launcher), closes the
# window and expects the program to end cleanly.
# Exits 77 (skipped) when no X server can be started here.
#   real_window.sh PROGRAM PROBE
set -euo pipefail
program=$1
probe=$2

if ! command -v Xvfb >/dev/null; then
    echo "Xvfb is not installed; skipping the real-window test"
    exit 77
fi

here=$(dirname "$0")
entry=$here/../../data/org.example.FunctionGraphs.desktop
wm_class=$(awk '/^\[/ { group = $0; next }
                group == "[Desktop Entry]" && /^StartupWMClass=/ { sub(/^[^=]*=/, ""); print; exit }' \
               "$entry")
if [ -z "$wm_class" ]; then
    echo "$entry has no StartupWMClass"
    exit 1
fi

# shellcheck disable=SC2317 # called from the EXIT trap
alive_in_group() {
    ps -e -o pgid=,stat= | awk -v group="$1" '$1 == group && $2 !~ /^Z/ { found = 1 } END { exit !found }'
}

# The X server, the program and the probe run in a process group of their own, so that
# whatever way this script ends, all of them are ended with it.
# shellcheck disable=SC2317 # run by the EXIT trap
end_run() {
    set +e
    [ -n "$run" ] || return
    kill -TERM -- "-$run" 2>/dev/null
    for _ in $(seq 50); do
        alive_in_group "$run" || break
        sleep 0.1
    done
    kill -KILL -- "-$run" 2>/dev/null
    wait "$run" 2>/dev/null
}
run=
trap end_run EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

tools=$here/../../tools
set -m
"$tools/with_xvfb.sh" "$tools/probe_window.sh" "$program" "$probe" \
    --title "Function Graphs" --expect-plot --expect-class "$wm_class" --close &
run=$!
set +m
status=0
wait "$run" || status=$?
exit "$status"
