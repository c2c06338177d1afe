# shellcheck shell=bash
# Sourced by the test scripts that start programs which may outlive their parents (D-Bus
# daemons, X servers): ending a whole process group, and waiting until nothing in it is
# alive, on whichever way the script ends.

# shellcheck disable=SC2317 # called from EXIT traps
alive_in_group() {
    ps -e -o pgid=,stat= | awk -v group="$1" '$1 == group && $2 !~ /^Z/ { found = 1 } END { exit !found }'
}

# Asks every process of the group to end, gives them five seconds, then kills what is
# left and waits for the group's leader, a child of this shell.
# shellcheck disable=SC2317 # called from EXIT traps
end_group() {
    local group=$1
    kill -TERM -- "-$group" 2>/dev/null
    for _ in $(seq 50); do
        alive_in_group "$group" || break
        sleep 0.1
    done
    kill -KILL -- "-$group" 2>/dev/null
    wait "$group" 2>/dev/null
}
