#!/usr/bin/env bash
# Builds the thread tests with ThreadSanitizer (a configuration of its own, build/tsan) and runs them.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORRERY_TSAN=ON -DORRERY_TESTS=ON >/dev/null
cmake --build build/tsan --target test_DataStructuresThreads
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" ./build/tsan/test_DataStructuresThreads
