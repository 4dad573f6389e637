#!/usr/bin/env bash
# Installs what is missing, builds the test configuration (Debug with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test suite; besides, the thread suites under
# ThreadSanitizer and every suite once more in a plain build. Arguments go to every ctest run.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORRERY_SANITIZE=ON -DORRERY_TESTS=ON >/dev/null
cmake --build build/test
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/support/lsan.supp
# The thread suites under ThreadSanitizer (it cannot share a build with AddressSanitizer).
./scripts/tsan.sh "$@"
ctest --test-dir build/test --output-on-failure -j "$(nproc)" "$@"
# Optimised, with debug information and no sanitizer: a freed block's address comes back at once
# and threads run at full speed, which shows faults that the sanitizers' quarantine and slowness
# hide. Last, so that a ctest summary closes the output whichever run fails.
cmake -S . -B build/plain -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORRERY_TESTS=ON >/dev/null
cmake --build build/plain
ctest --test-dir build/plain --output-on-failure -j "$(nproc)" "$@"
