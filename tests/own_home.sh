#!/usr/bin/env bash
# Runs a test in a home of its own: HOME and the XDG folders point into a fresh folder,
# removed afterwards, so that no test reads or writes the user's files or settings (Qt's
# file-dialog history included), whoever runs it and wherever.
#   own_home.sh [--used] COMMAND [ARGUMENTS...]
# --used first leaves in that home what real use of the program leaves there: the files
# it proposes to save under (in the home, and in the pictures and documents folders where
# its file dialogs open) and a file dialog's history.
set -euo pipefail
used=
if [ "${1:-}" = --used ]; then
    used=yes
    shift
fi
home=$(mktemp -d "${TMPDIR:-/tmp}/test-home.XXXXXX")
trap 'rm -rf "$home"' EXIT
export HOME=$home
export XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_CACHE_HOME=$home/.cache
export XDG_RUNTIME_DIR=$home/.runtime
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"

if [ -n "$used" ]; then
    mkdir -p "$home/Pictures" "$home/Documents"
    for folder in "$home" "$home/Pictures"; do
        # A 1 x 1 PNG, and the least of an SVG and a PDF.
        base64 -d >"$folder/deflected-shape.png" <<<'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR4nGP4z8DwHwAFAAH/iZk9HQAAAABJRU5ErkJggg=='
        printf '<svg xmlns="http://www.w3.org/2000/svg"/>\n' >"$folder/deflected-shape.svg"
        printf '%%PDF-1.4\n%%%%EOF\n' >"$folder/deflected-shape.pdf"
    done
    for folder in "$home" "$home/Documents"; do
        printf 'x (mm),deflection (mm)\n0,0\n' >"$folder/deflection-values.csv"
    done
    printf 'XDG_PICTURES_DIR="$HOME/Pictures"\nXDG_DOCUMENTS_DIR="$HOME/Documents"\n' >"$XDG_CONFIG_HOME/user-dirs.dirs"
    cat >"$XDG_CONFIG_HOME/QtProject.conf" <<CONF
[FileDialog]
history=file://$home, file://$home/Pictures, file://$home/Documents
lastVisited=file://$home/Pictures
qtVersion=6.4.2
shortcuts=file:, file://$home
sidebarWidth=90
viewMode=Detail
CONF
fi

status=0
"$@" || status=$?
exit "$status"
