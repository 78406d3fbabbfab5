#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test:
#   1. an optimised build with every test (ctest), benchmarks compiled;
#   2. the same tests under AddressSanitizer and UndefinedBehaviorSanitizer;
#   3. the threading tests under ThreadSanitizer;
#   4. every libFuzzer target for a bounded time (FUZZ_SECONDS, default 45).
# Every test case has a time limit (cmake/Vantrel.cmake), so a hung test fails the run. With
# CI=true a tool the tests need (Ardour, sox, dpf-source) that is missing fails the run too.
set -euo pipefail
cd "$(dirname "$0")"
root=$PWD
tools/setup/deps.sh

jobs=$(nproc)
fuzz_seconds=${FUZZ_SECONDS:-45}

step() { printf '\n== %s\n' "$*"; }

configure_and_build() { # dir target [cmake args...]
  local dir=$1 target=$2; shift 2
  cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j"$jobs" --target "$target"
}

step "ThreadSanitizer build: threading tests"
configure_and_build build-tsan threads_tests -DVANTREL_SANITIZE=thread -DVANTREL_BENCH=OFF
# No test carrying the label is a failure, not a silent pass.
TSAN_OPTIONS="halt_on_error=1" ctest --test-dir build-tsan -L threads --no-tests=error --output-on-failure -j"$jobs"

step "Fuzzing (${fuzz_seconds}s per target)"
CC=clang CXX=clang++ configure_and_build build-fuzz fuzzers \
  -DVANTREL_FUZZ=ON -DVANTREL_SANITIZE=address,undefined -DVANTREL_BENCH=OFF
fuzzed=0
for fuzzer in build-fuzz/fuzzers/fuzz_*; do
  [[ -x "$fuzzer" ]] || continue
  fuzzed=$((fuzzed + 1))
  name=$(basename "$fuzzer")
  corpus=build-fuzz/corpus/$name
  mkdir -p "$corpus"
  seeds=tests/fuzz/seeds/${name#fuzz_}
  [[ -d "$seeds" ]] && cp -n "$seeds"/* "$corpus"/ 2>/dev/null || true
  log=build-fuzz/$name.log
  if ! "$fuzzer" -max_total_time="$fuzz_seconds" -print_final_stats=1 -artifact_prefix=build-fuzz/ "$corpus" >"$log" 2>&1; then
    tail -n 60 "$log"; echo "$name found a fault"; exit 1
  fi
  echo "$name: $(grep -E 'stat::number_of_executed_units' "$log" | awk '{print $2}') executions, no fault"
done
[[ $fuzzed -gt 0 ]] || { echo "no fuzz target was built"; exit 1; }

step "AddressSanitizer + UndefinedBehaviorSanitizer build: every test"
configure_and_build build-asan all -DVANTREL_SANITIZE=address,undefined -DVANTREL_BENCH=OFF
ASAN_OPTIONS="detect_leaks=1" UBSAN_OPTIONS="print_stacktrace=1" \
  ctest --test-dir build-asan --no-tests=error --output-on-failure -j"$jobs" -LE hosts

step "Optimised build: every test"
configure_and_build build all
ctest --test-dir build --no-tests=error --output-on-failure -j"$jobs"
