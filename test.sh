#!/usr/bin/env bash
# Installs what is missing, builds the test configuration (Debug with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test suite.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORRERY_SANITIZE=ON -DORRERY_TESTS=ON >/dev/null
cmake --build build/test
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/support/lsan.supp
# The thread tests under ThreadSanitizer (it cannot share a build with AddressSanitizer); first, so
# that ctest's summary closes the output.
./scripts/tsan.sh
ctest --test-dir build/test --output-on-failure -j "$(nproc)" "$@"
