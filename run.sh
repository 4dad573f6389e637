#!/usr/bin/env bash
# Installs what is missing, builds the Release program and starts it. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --target orrery
exec ./build/release/orrery "$@"
