#!/usr/bin/env bash
# Checks that every C++ file of the game, its tools, tests, benchmarks and fuzz targets is laid out
# as .clang-format says (clang-format 14, which scripts/setup.sh installs; another version lays some
# lines out otherwise). Names each file that is not and fails; `--fix` lays them out in place.
set -euo pipefail
cd "$(dirname "$0")/.."
format=clang-format-14
if ! command -v "$format" >/dev/null; then
  echo "$format is missing: bash scripts/setup.sh installs it" >&2
  exit 1
fi
if [ -d .git ] || [ -f .git ]; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t files < <(find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||' | sort)
fi
if [ "${1:-}" = "--fix" ]; then
  "$format" -i --style=file "${files[@]}"
  exit 0
fi
# One run over every file; each line it would change is reported as "file:line:column: error".
mapfile -t unformatted < <("$format" --style=file --dry-run -Werror "${files[@]}" 2>&1 |
                          sed -nE 's/^([^:]+):[0-9]+:[0-9]+: error.*/\1/p' | sort -u)
for file in "${unformatted[@]}"; do
  echo "$file is not laid out as .clang-format says: bash scripts/check_format.sh --fix"
done
[ ${#unformatted[@]} -eq 0 ] && echo "format: ${#files[@]} files laid out as .clang-format says"
[ ${#unformatted[@]} -eq 0 ]
