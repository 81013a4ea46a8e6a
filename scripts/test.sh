#!/usr/bin/env bash
# Installs what the tests need, builds everything and runs every test, headless; then builds the
# unit tests once more with AddressSanitizer and UndefinedBehaviorSanitizer and runs them, with
# two of the random play's ten seeds (each seed costs several times as much there); then fuzzes
# each reader of bytes from outside the game for a short while (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
# The end-to-end tests mostly wait on their X servers, so three run at once.
ctest --test-dir build --output-on-failure -j3 -L e2e
ctest --test-dir build --output-on-failure -j2 -LE e2e

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKOVRUNE_SANITIZE=ON \
      -DKOVRUNE_DATA=OFF -DKOVRUNE_BENCH=OFF -DKOVRUNE_E2E=OFF -DKOVRUNE_TEST_DATA_DIR="$PWD/build/data" >/dev/null
cmake --build build-asan --target unit_tests
export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1
ctest --test-dir build-asan --output-on-failure -j2 -LE random
ctest --test-dir build-asan --output-on-failure -j2 -L random -R 'Whole/[12]$'

bash scripts/fuzz.sh
