#!/usr/bin/env bash
# install-and-demo.sh BUILD_DIR
# Installs the built plug-in for the user running it and renders a short demo through the
# installed copy:
#   ~/.vst3/VantrelDelay.vst3        the VST 3 bundle (found by VST 3 hosts such as Ardour)
#   ~/.vst/VantrelDelay.so           the VST 2.4 module, a link into the installed bundle so that
#                                    the editor still finds the pictures in Contents/Resources
#   BUILD_DIR/demo/*.wav             an impulse and a drum pattern, dry and through the delay
set -euo pipefail
build=$(realpath "${1:?usage: install-and-demo.sh BUILD_DIR}")
bundle=$build/VantrelDelay.vst3
host=$build/tools/offline_host
[[ -f $bundle/Contents/x86_64-linux/VantrelDelay.so ]] || { echo "no bundle in $build (build target VantrelDelay)" >&2; exit 1; }
[[ -x $host ]] || { echo "no offline host in $build/tools (build target offline_host)" >&2; exit 1; }
command -v sox >/dev/null || { echo "sox is needed for the demo signals" >&2; exit 1; }

home=${HOME:?}
mkdir -p "$home/.vst3" "$home/.vst"
rm -rf "$home/.vst3/VantrelDelay.vst3"
cp -r "$bundle" "$home/.vst3/"
installed=$home/.vst3/VantrelDelay.vst3
ln -sfn "$installed/Contents/x86_64-linux/VantrelDelay.so" "$home/.vst/VantrelDelay.so"
echo "Installed the VST 3 bundle:   $installed"
echo "Installed the VST 2.4 module: $home/.vst/VantrelDelay.so"

demo=$build/demo
mkdir -p "$demo"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One unit impulse at the start of a second of silence.
python3 - "$demo/impulse.wav" <<'PY'
import struct, sys
rate, frames = 48000, 48000
data = struct.pack('<f', 1.0) + b'\0' * 4 * (frames - 1)
fmt = struct.pack('<HHIIHHH', 3, 1, rate, rate * 4, 4, 32, 0)  # IEEE float, mono
fact = struct.pack('<I', frames)
body = (b'WAVE' + b'fmt ' + struct.pack('<I', len(fmt)) + fmt + b'fact' + struct.pack('<I', len(fact)) + fact
        + b'data' + struct.pack('<I', len(data)) + data)
with open(sys.argv[1], 'wb') as f:
    f.write(b'RIFF' + struct.pack('<I', len(body)) + body)
PY

# A two-bar drum pattern at 120 BPM: kick (falling sine) and snare (noise burst) on quarter notes.
sox -n -r 48000 -c 1 -b 32 -e floating-point "$work/kick.wav" synth 0.18 sine 140:45 fade q 0.002 0.18 0.17 vol 0.8 pad 0 0.32
sox -n -r 48000 -c 1 -b 32 -e floating-point "$work/snare.wav" synth 0.12 whitenoise fade q 0.001 0.12 0.11 vol 0.4 pad 0 0.38
sox "$work/kick.wav" "$work/snare.wav" "$work/kick.wav" "$work/snare.wav" \
    "$work/kick.wav" "$work/snare.wav" "$work/kick.wav" "$work/snare.wav" "$demo/drums.wav"

"$host" -t 120 -p "Sync Left=ON" -p "Delay L Synced=12" -p "FB Left=40" -T 2 \
    "$installed" "$demo/impulse.wav" "$demo/impulse-delayed.wav"
"$host" -t 120 -p "Delay Left=375" -p "FB Left=45" -p "Dry / Wet=40" -p "Output Mode=PINGPONG" -T 3 \
    "$installed" "$demo/drums.wav" "$demo/drums-delayed.wav"

echo "Demo renders (32-bit float WAV, 48 kHz) are in $demo:"
echo "  impulse.wav -> impulse-delayed.wav  (quarter-note echoes at 120 BPM, 40 % feedback)"
echo "  drums.wav   -> drums-delayed.wav    (375 ms ping-pong, 45 % feedback)"
