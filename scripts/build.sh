#!/usr/bin/env bash
# Configures the build in build/ and builds what is asked (e.g. --target kovrune data), or,
# without arguments, everything: the game, its tools, the data folder, the tests and the
# benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build "$@"
