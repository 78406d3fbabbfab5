#!/bin/sh
# Instructions per stereo frame of the plug-in's block processing (callgrind), for the defaults
# and every effect on (also with Reverse, Sleep and the swept low-pass): the difference of two
# runs of different lengths, so set-up drops out. Counts do not depend on the machine's load.
# Usage: bench/instructions.sh [build-dir]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-"$here/../build"}
cmake --build "$build" --target frame_instructions >/dev/null
program=$build/bench/frame_instructions
count() { # setting blocks
    out=$(mktemp)
    valgrind --tool=callgrind --callgrind-out-file="$out" "$program" "$1" "$2" >/dev/null 2>&1
    total=$(grep '^summary:' "$out" | awk '{print $2}')
    rm -f "$out"
    echo "$total"
}
for setting in defaults every-effect every-effect-reverse every-effect-sleep every-effect-low-pass; do
    short=$(count "$setting" 100)
    long=$(count "$setting" 300)
    echo "$setting: $(( (long - short) / (200 * 512) )) instructions per frame"
done
