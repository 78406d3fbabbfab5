#!/usr/bin/env bash
# Installs what is missing, builds the plug-in, installs it for the current user and renders a demo.
set -euo pipefail
cd "$(dirname "$0")"
root=$PWD
tools/setup/deps.sh

cmake -S "$root" -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Only what is installed and what renders the demo: the tests are test.sh's.
cmake --build build -j"$(nproc)" --target VantrelDelay offline_host

if [[ -x tools/install-and-demo.sh ]]; then
  tools/install-and-demo.sh "$root/build"
else
  echo "Built into $root/build"
fi
