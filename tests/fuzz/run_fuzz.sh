#!/usr/bin/env bash
# Runs the fuzz target for a bounded time from the committed seeds. New inputs go to a
# scratch folder, so the source tree is not changed; a failing input is kept there.
set -uo pipefail
fuzzer=$1
seeds=$2
seconds=${3:-60}
scratch=$(mktemp -d)
"$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=4096 \
    -print_final_stats=1 -artifact_prefix="$scratch/" "$scratch" "$seeds" >"$scratch/log" 2>&1
status=$?
grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)|^Done|^stat::(number_of_executed_units|peak_rss_mb)' "$scratch/log"
if [ "$status" -ne 0 ]; then
    tail -n 60 "$scratch/log"
    echo "the failing input and the log are kept in $scratch"
    exit "$status"
fi
rm -rf "$scratch"
