#!/usr/bin/env bash
# Installs what the tests need, builds everything and runs every test, headless; then runs the
# unit tests once more in a build with AddressSanitizer and UndefinedBehaviorSanitizer, the random
# play (label random) only there; then fuzzes each reader of bytes from outside the game for a
# short while (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
ctest --test-dir build --output-on-failure -j2 -LE random

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKOVRUNE_SANITIZE=ON \
      -DKOVRUNE_DATA=OFF -DKOVRUNE_BENCH=OFF -DKOVRUNE_TEST_DATA_DIR="$PWD/build/data" >/dev/null
cmake --build build-asan --target unit_tests
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j2 -LE e2e

bash scripts/fuzz.sh
