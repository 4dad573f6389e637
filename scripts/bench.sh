#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them all (or those named: ./scripts/bench.sh memory).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DORRERY_BENCH=ON >/dev/null
cmake --build build/bench
for b in build/bench/bench_*; do
  name=${b##*/bench_}
  if [ $# -eq 0 ] || [[ " $* " == *" $name "* ]]; then
    "$b"
  fi
done
