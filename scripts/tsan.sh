#!/usr/bin/env bash
# Builds the thread suites (the test folders named *Threads) with ThreadSanitizer, in a
# configuration of its own (build/tsan), and runs them. Arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORRERY_TSAN=ON -DORRERY_TESTS=ON >/dev/null
suites=()
for dir in tests/*Threads; do
  [ -d "$dir" ] && suites+=("$(basename "$dir")")
done
targets=()
for suite in "${suites[@]}"; do
  targets+=("test_$suite")
done
cmake --build build/tsan --target "${targets[@]}"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
labels=$(IFS='|'; echo "^(${suites[*]})\$")
ctest --test-dir build/tsan --output-on-failure -j "$(nproc)" -L "$labels" "$@"
