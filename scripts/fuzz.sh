#!/usr/bin/env bash
# Builds the fuzz targets with clang (build/fuzz), writes their seed corpora and fuzzes one:
#   ./scripts/fuzz.sh TARGET [libFuzzer options]    TARGET: DataFile DsText Json NumberText RegExp
#                                                   JsonParse Ini Inflate Images
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: scripts/fuzz.sh TARGET [libFuzzer options]}
shift
./scripts/deps.sh --fuzz
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORRERY_FUZZ=ON >/dev/null
cmake --build build/fuzz --target "fuzz_$target" fuzz_seeds
corpus=build/fuzz/corpus
[ -d "$corpus/$target" ] || ./build/fuzz/fuzz_seeds "$corpus"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
exec "./build/fuzz/fuzz_$target" -close_fd_mask=2 "$@" "$corpus/$target"
