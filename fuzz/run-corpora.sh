#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Quillmark
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs every fuzz target of a fuzz build over its seed corpus for a fixed time, on a copy of
# the corpus (the seeds stay as they are). A crash, a sanitizer report, a leak or a time-out
# fails the run, with the input that caused it kept in the output folder.
# Usage: fuzz/run-corpora.sh FUZZ_BUILD_FOLDER SECONDS_PER_TARGET [OUTPUT_FOLDER]
# The seeds are fuzz/corpus/<target without fuzz_>.
set -euo pipefail
targets_dir=$(cd "$1" && pwd)
seconds=$2
corpora=$(cd "$(dirname "$0")/corpus" && pwd)
out=${3:-$(mktemp -d)}
mkdir -p "$out"

status=0
found=0
for target in "$targets_dir"/fuzz_*; do
    [[ -f $target && -x $target ]] || continue
    name=$(basename "$target")
    seeds=$corpora/${name#fuzz_}
    found=$((found + 1))
    if [[ ! -d $seeds ]]; then
        echo "$name: no seed corpus in $seeds" >&2
        status=1
        continue
    fi
    work=$out/$name
    mkdir -p "$work/corpus" "$work/artifacts"
    # New inputs go to the first folder; the seeds are only read.
    if "$target" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2560 \
        -print_final_stats=1 -artifact_prefix="$work/artifacts/" \
        "$work/corpus" "$seeds" >"$work/log" 2>&1; then
        echo "$name: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$work/log" | grep -o '[0-9]*$') runs, no report"
    else
        echo "$name: FAILED, see $work/log; the input is in $work/artifacts" >&2
        tail -n 40 "$work/log" >&2
        status=1
    fi
done
if [[ $found -eq 0 ]]; then
    echo "no fuzz targets in $targets_dir" >&2
    exit 1
fi
exit $status
