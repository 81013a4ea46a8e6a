#!/usr/bin/env bash
# Installs what the tests need, builds everything and runs every test, headless; then builds the
# unit tests once more with AddressSanitizer and UndefinedBehaviorSanitizer and runs them, the
# random play's ten seeds (10^5 events) among them; then fuzzes each reader of bytes from outside
# the game for a short while (scripts/fuzz.sh). The random play runs only under the sanitizers
# here: the same seeds in the plain build check nothing more and cost another minute
# (ctest --test-dir build -L random runs them).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
# The end-to-end tests mostly wait on their X servers, so three run at once.
ctest --test-dir build --output-on-failure -j3 -L e2e
ctest --test-dir build --output-on-failure -j2 -LE 'e2e|random'

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKOVRUNE_SANITIZE=ON \
      -DKOVRUNE_DATA=OFF -DKOVRUNE_BENCH=OFF -DKOVRUNE_E2E=OFF -DKOVRUNE_TEST_DATA_DIR="$PWD/build/data" >/dev/null
cmake --build build-asan --target unit_tests
export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1
ctest --test-dir build-asan --output-on-failure -j2

bash scripts/fuzz.sh
