#!/bin/sh
# Installs the peer delay plug-ins the side-by-side bench loads (Debian packages), when missing,
# then builds and runs the bench. Usage: bench/peers.sh [build-dir] [rounds] [bundle-before] [frames]
# bundle-before: another build's VantrelDelay.vst3 (an earlier commit), measured in the same run.
# frames: the block lengths, comma-separated (default 64,512).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-"$here/../build"}
rounds=${2:-15}
before=${3:-}
frames=${4:-64,512}

missing=""
for package in zam-plugins lsp-plugins-vst; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing="$missing $package"
done
if [ -n "$missing" ]; then
    echo "installing$missing"
    apt-get install -y --no-install-recommends $missing >/dev/null || {
        apt-get update >/dev/null && apt-get install -y --no-install-recommends $missing >/dev/null
    }
fi

cmake --build "$build" -j4 --target peer_bench VantrelDelay
exec "$build/bench/peer_bench" --rounds "$rounds" --frames "$frames" \
    --bundle "$build/VantrelDelay.vst3" \
    --zam-vst3 "$(dpkg -L zam-plugins | grep '/ZamDelay.vst3$' | head -n 1)" \
    --zam-vst2 "$(dpkg -L zam-plugins | grep '/ZamDelay-vst.so$' | head -n 1)" \
    --lsp-vst2 "$(dpkg -L lsp-plugins-vst | grep '/art-delay-stereo.so$' | head -n 1)" \
    ${before:+--before "$before"}
