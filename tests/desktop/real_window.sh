#!/usr/bin/env bash
# Starts the real program on a private X server, checks from a screenshot of its window
# that the first plot is there and that its WM_CLASS matches the desktop entry's
# StartupWMClass (else a dock shows the window apart from its launcher), closes the
# window and expects the program to end cleanly.
# Exits 77 (skipped) when no X server can be started here.
#   real_window.sh PROGRAM PROBE
set -euo pipefail
# shellcheck source=SCRIPTDIR/../../tools/process_group.sh
source "$(dirname "$0")/../../tools/process_group.sh"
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


# The X server, the program and the probe run in a process group of their own, so that
# whatever way this script ends, all of them are ended with it.
# shellcheck disable=SC2317 # run by the EXIT trap
end_run() {
    set +e
    [ -n "$run" ] || return
    end_group "$run"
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
