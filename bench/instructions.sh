#!/bin/sh
# Instructions per block and per stereo frame of a bundle's block processing through its VST 2.4
# entry (callgrind): the difference of two runs of different lengths, so loading and set-up drop
# out. Counts do not depend on the machine's load.
# Usage: bench/instructions.sh [build-dir] [bundle] ["SETTING:FRAMES ..."]
#   bundle: another build's VantrelDelay.vst3 (an earlier commit) to count instead of the build's.
#   The cases default to the defaults at 32, 64 and 512 frames a block and every effect at 64 and
#   512; SETTING is a key of bench/our_settings.h (frame_instructions without arguments lists them).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-"$here/../build"}
bundle=${2:-"$build/VantrelDelay.vst3"}
cases=${3:-"defaults:32 defaults:64 defaults:512 every-effect:64 every-effect:512"}
cmake --build "$build" -j4 --target frame_instructions VantrelDelay >/dev/null
program=$build/bench/frame_instructions
frames_per_run=51200
count() { # setting frames blocks
    out=$(mktemp)
    valgrind --tool=callgrind --callgrind-out-file="$out" "$program" "$bundle" "$1" "$2" "$3" >/dev/null 2>&1
    total=$(grep '^summary:' "$out" | awk '{print $2}')
    rm -f "$out"
    echo "$total"
}
echo "$bundle"
for case in $cases; do
    setting=${case%%:*}
    frames=${case#*:}
    blocks=$((frames_per_run / frames))
    short=$(count "$setting" "$frames" "$blocks")
    long=$(count "$setting" "$frames" $((3 * blocks)))
    per_block=$(( (long - short) / (2 * blocks) ))
    echo "$setting at $frames frames a block: $per_block instructions per block, $(( per_block / frames )) per frame"
done
