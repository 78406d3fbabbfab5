#!/bin/sh
# CPU time of an open editor in a real X11 window under Xvfb: VST 3 and VST 2.4, at "100%" and
# "200%", with the modulation off (nothing changes on screen) and on (the LFO picture animates).
# Usage: bench/editor_idle.sh [build-dir] [seconds] [bundle]
# bundle: another build's VantrelDelay.vst3 (an earlier commit), measured with this build's tool.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-"$here/../build"}
seconds=${2:-10}
bundle=${3:-"$build/VantrelDelay.vst3"}

command -v xvfb-run >/dev/null || { echo "editor_idle.sh: needs xvfb-run (Debian package xvfb)" >&2; exit 1; }
cmake --build "$build" -j4 --target editor_idle_cpu VantrelDelay
for api in vst3 vst2; do
    for size in 100% 200%; do
        for modulation in "" -m; do
            xvfb-run -a -s "-screen 0 1920x1080x24" \
                "$build/bench/editor_idle_cpu" -a "$api" -s "$size" $modulation -T "$seconds" "$bundle"
        done
    done
done
