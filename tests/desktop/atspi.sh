#!/usr/bin/env bash
# Runs a command on a desktop as a screen reader sees it: a private D-Bus session with
# the AT-SPI bus launched in it, a private X server, and Qt's accessibility bridge on.
# Exits 77 (skipped) when those programs are not installed here.
#   atspi.sh COMMAND [ARGUMENTS...]
set -euo pipefail
# shellcheck source=SCRIPTDIR/../../tools/process_group.sh
source "$(dirname "$0")/../../tools/process_group.sh"
launcher=/usr/libexec/at-spi-bus-launcher
for needed in dbus-run-session dbus-send Xvfb "$launcher"; do
    if ! command -v "$needed" >/dev/null; then
        echo "$needed is not installed; skipping the AT-SPI test"
        exit 77
    fi
done

# Runs inside the private session: starts the AT-SPI bus and, once it answers, the command.
#   on_accessibility_bus LAUNCHER COMMAND [ARGUMENTS...]
# shellcheck disable=SC2317 # called through bash -c below
on_accessibility_bus() {
    local launcher=$1 bus_launcher owner address
    shift
    "$launcher" --launch-immediately &
    bus_launcher=$!
    # shellcheck disable=SC2064 # the launcher's id is known now and is what the trap needs
    trap "kill $bus_launcher 2>/dev/null; wait $bus_launcher" EXIT
    # Calling org.a11y.Bus while nobody owns the name would have D-Bus start a second
    # launcher, so only ask the session bus who owns it until it is ours.
    owner=
    for _ in $(seq 100); do
        owner=$(dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus \
                    /org/freedesktop/DBus org.freedesktop.DBus.GetConnectionUnixProcessID \
                    string:org.a11y.Bus 2>/dev/null) && break
        kill -0 "$bus_launcher" 2>/dev/null || break
        sleep 0.1
    done
    owner=${owner##* }
    if [ "$owner" != "$bus_launcher" ]; then
        echo "the AT-SPI bus launcher did not take its name on the session bus (owner: ${owner:-none})"
        return 1
    fi
    address=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
                  org.a11y.Bus.GetAddress) || return 1
    address=${address#"${address%%[![:space:]]*}"}
    if ! dbus-send --bus="$address" --print-reply --dest=org.freedesktop.DBus \
            /org/freedesktop/DBus org.freedesktop.DBus.GetId >/dev/null; then
        echo "the AT-SPI bus at $address does not answer"
        return 1
    fi
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@"
}
export -f on_accessibility_bus


# What the D-Bus daemons start outlives its parent, so the session runs in a process group
# of its own, and on any exit whatever is still alive in that group is ended.
# shellcheck disable=SC2317 # run by the EXIT trap
end_session() {
    set +e
    if [ -n "$session" ]; then
        end_group "$session"
    fi
    exec 3>&-
    [ -z "$filter" ] || wait "$filter"
}
session=
filter=
trap end_session EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# dbus-daemon complains on every start when it may not raise its file limit.
exec 3> >(grep -v "Failed to set fd limit" >&2)
filter=$!
set -m
dbus-run-session -- "$(dirname "$0")/../../tools/with_xvfb.sh" \
    bash -c 'on_accessibility_bus "$@"' atspi "$launcher" "$@" 2>&3 &
session=$!
set +m
status=0
wait "$session" || status=$?
exit "$status"
