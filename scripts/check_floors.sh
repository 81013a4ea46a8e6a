#!/usr/bin/env bash
# Checks the floors of the game's code: a folder includes only its own headers and those of the
# folders below it; state/, the shared state with no routines, lies just above the kit. Prints
# every include that breaks the rule and fails when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."
floors=(kit state model cutter shell play boxes saves shows screens app)
status=0
for ((i = 0; i < ${#floors[@]}; i++)); do
  dir=${floors[$i]}
  [ -d "$dir" ] || continue
  allowed=("${floors[@]:0:$((i + 1))}")
  while IFS= read -r line; do
    file=${line%%:*}
    target=$(sed -E 's/.*#include "([^/]+)\/.*/\1/' <<<"$line")
    header=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"$line")
    ok=0
    for a in "${allowed[@]}"; do [ "$a" = "$target" ] && ok=1; done
    for f in "${floors[@]}"; do [ "$f" = "$target" ] && known=1; done
    if [ "$ok" = 0 ]; then
      echo "$file includes $header: $target is not below $dir"
      status=1
    fi
  done < <(grep -Hn '#include "[a-z_]*/' "$dir"/*.h "$dir"/*.cpp 2>/dev/null || true)
done
[ "$status" = 0 ] && echo "floors: ${floors[*]} (each includes only those before it)"
exit $status
