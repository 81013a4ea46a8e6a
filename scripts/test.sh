#!/usr/bin/env bash
# Installs what the tests need, builds everything and runs every test, headless; then builds the
# unit tests once more with AddressSanitizer and UndefinedBehaviorSanitizer and runs them, the
# random play's ten seeds (10^5 events) among them; then the threads tests (a photograph checked
# and cut on a thread of its own) with ThreadSanitizer; then fuzzes each reader of bytes from
# outside the game for a short while (scripts/fuzz.sh). The random play runs only under the sanitizers
# here: the same seeds in the plain build check nothing more and cost another minute
# (ctest --test-dir build -L random runs them).
set -euo pipefail
cd "$(dirname "$0")/.."
# Each stage says how long it took, so that a slow one shows in the log.
stage_start=$SECONDS
stage_done() {
  echo "== $1: $((SECONDS - stage_start)) s (total $SECONDS s)"
  stage_start=$SECONDS
}
bash scripts/setup.sh
stage_done "set-up"
bash scripts/build.sh
stage_done "build"
# The end-to-end tests mostly wait on their X servers, so three run at once.
ctest --test-dir build --output-on-failure -j3 -L e2e
stage_done "end-to-end tests"
ctest --test-dir build --output-on-failure -j2 -LE 'e2e|random'
stage_done "tests"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKOVRUNE_SANITIZE=ON \
      -DKOVRUNE_DATA=OFF -DKOVRUNE_BENCH=OFF -DKOVRUNE_E2E=OFF -DKOVRUNE_TEST_DATA_DIR="$PWD/build/data" >/dev/null
cmake --build build-asan --target unit_tests
stage_done "sanitizer build"
export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1
ctest --test-dir build-asan --output-on-failure -j2
stage_done "sanitizer tests"

# The check and the cut on their own thread under ThreadSanitizer: only the floors up to the cutter
# and the small program of the threads tests are built, in build-tsan/ (about 2 minutes of
# processor time to build from nothing, 20 seconds to run).
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKOVRUNE_TSAN=ON \
      -DKOVRUNE_DATA=OFF -DKOVRUNE_BENCH=OFF >/dev/null
cmake --build build-tsan --target threads_test
stage_done "thread sanitizer build"
ctest --test-dir build-tsan --output-on-failure -j2 -L threads
stage_done "thread sanitizer tests"

bash scripts/fuzz.sh
stage_done "fuzzing"
