#!/usr/bin/env bash
# Fuzzes the readers of bytes from outside the game: builds the libFuzzer targets of fuzz/ with
# clang 14 in build-fuzz, then runs each for the given seconds (15 by default) from its seeds in
# tests/fuzz_corpus/<name>. New inputs a run finds are kept in build-fuzz/corpus/<name>, where the
# next run starts from them too. A crash, a leak, a sanitizer's report, an input that takes over
# 10 s or a single allocation over 512 MB ends that target's run: its input is left in
# build-fuzz/findings/<name>/ and the script fails. The photograph's target allows 768 MB: a
# photograph of the 100 megapixels the cutter takes needs 400 MB for its pixels, and a progressive
# JPEG of that size 600 MB for libjpeg's coefficients.
#   bash scripts/fuzz.sh        # 15 s a target
#   bash scripts/fuzz.sh 600    # ten minutes a target, after changing a reader
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-15}
names=(pieces state prefs working_on png bmp photo)

# Lightly optimised, which compiles faster than a full optimisation, with line tables for the
# stacks of the reports.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Fuzz -DCMAKE_C_COMPILER=clang-14 \
      -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_C_FLAGS_FUZZ="-O1 -gline-tables-only" \
      -DCMAKE_CXX_FLAGS_FUZZ="-O1 -gline-tables-only" -DKOVRUNE_FUZZ=ON -DKOVRUNE_DATA=OFF \
      -DKOVRUNE_TESTS=OFF -DKOVRUNE_BENCH=OFF >/dev/null
cmake --build build-fuzz --target fuzz_targets -j2

# Runs one target; prints one line, and the log's end when it found something.
fuzz_one() {
  local name=$1 malloc_limit=512 rss_limit=2048
  if [ "$name" = photo ]; then malloc_limit=768 rss_limit=3072; fi
  local corpus=build-fuzz/corpus/$name findings=build-fuzz/findings/$name log=build-fuzz/fuzz_$name.log
  mkdir -p "$corpus" "$findings"
  if SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
     build-fuzz/fuzz/fuzz_"$name" "$corpus" "tests/fuzz_corpus/$name" -max_total_time="$seconds" \
       -malloc_limit_mb="$malloc_limit" -rss_limit_mb="$rss_limit" -timeout=10 -artifact_prefix="$findings/" \
       -print_final_stats=1 >"$log" 2>&1; then
    local runs
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz_$name: ${runs:-?} inputs in $seconds s, nothing found"
  else
    echo "fuzz_$name: FOUND A FAULT (log: $log, input in $findings/)"
    tail -n 40 "$log"
  fi
}

# One target a processor at a time; each reports to a file, read in order once all are done.
for name in "${names[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do wait -n || true; done
  fuzz_one "$name" >"build-fuzz/fuzz_$name.result" &
done
wait
failed=()
for name in "${names[@]}"; do
  cat "build-fuzz/fuzz_$name.result"
  if grep -q "FOUND A FAULT" "build-fuzz/fuzz_$name.result"; then failed+=("$name"); fi
done
[ ${#failed[@]} -eq 0 ] || { echo "fuzzing found faults in: ${failed[*]}"; exit 1; }
