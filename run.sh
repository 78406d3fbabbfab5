#!/usr/bin/env bash
# Installs what is missing, builds the plug-in, installs it for the current user and renders a demo.
set -euo pipefail
cd "$(dirname "$0")"
root=$PWD
tools/setup/deps.sh

cmake -S "$root" -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"

if [[ -x tools/install-and-demo.sh ]]; then
  tools/install-and-demo.sh "$root/build"
else
  echo "Built into $root/build"
fi
