#!/usr/bin/env bash
# Checks the floors of the game's code: a folder includes only its own headers and those of the
# folders below it (the build refuses the rest as well: each floor compiles against a view of the
# tree that holds only itself and what lies below); and the platform's libraries stay behind the
# kit: SDL and libpng are included only in kit/, libjpeg only in kit/ and in the cutter's
# photograph decoder; the screen's sizes are numbers only in kit/screen_sizes.h; and every global is
# written only by code in its owner's folder (scripts/check_owners.py). Prints every line that
# breaks a rule and fails when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."
floors=(kit state model cutter shell play boxes saves shows screens app)
status=0
for ((i = 0; i < ${#floors[@]}; i++)); do
  dir=${floors[$i]}
  [ -d "$dir" ] || continue
  allowed=" ${floors[*]:0:$((i + 1))} "
  # file:line:#include "target/header": the target folder must be one of the allowed.
  while IFS= read -r broken; do
    echo "$broken"
    status=1
  done < <(grep -Hn '#include "[a-z_]*/' "$dir"/*.h "$dir"/*.cpp 2>/dev/null |
           awk -v allowed="$allowed" -v dir="$dir" '{
             split($0, part, ":"); header = $0; sub(/^[^"]*"/, "", header); sub(/".*$/, "", header)
             target = header; sub(/\/.*$/, "", target)
             if (index(allowed, " " target " ") == 0) print part[1] " includes " header ": " target " is not below " dir
           }')
done

# <folder>:<pattern of the headers it may include that no other folder may>
platform=("kit:SDL[^ ]*|png\.h|pngconf\.h|zlib\.h" "kit cutter:jpeglib\.h|jerror\.h|jconfig\.h|jmorecfg\.h")
for rule in "${platform[@]}"; do
  owners=${rule%%:*}
  pattern=${rule#*:}
  for ((i = 0; i < ${#floors[@]}; i++)); do
    dir=${floors[$i]}
    [ -d "$dir" ] || continue
    [[ " $owners " == *" $dir "* ]] && continue
    while IFS= read -r line; do
      echo "${line%%:*} includes a platform header that only $owners may: ${line#*:*:}"
      status=1
    done < <(grep -HnE "#include *[<\"]($pattern)" "$dir"/*.h "$dir"/*.cpp 2>/dev/null || true)
  done
done

# The screen's sizes are written once, in kit/screen_sizes.h, and named from there. A number 800,
# 600, 1024 or 768 in the code of the floors, the tools or the fuzz targets fails, outside comments
# and quoted texts, unless its line says that it is "not a screen size". Tests may keep numbers.
sizes='\b(800|600|1024|768)\b'
while IFS=: read -r file number code; do
  echo "$file:$number writes a screen size as a number (name it from kit/screen_sizes.h): $code"
  status=1
done < <(grep -rnE --include='*.h' --include='*.cpp' "$sizes" "${floors[@]}" tools fuzz |
         grep -v -e '^kit/screen_sizes\.h:' -e 'not a screen size' |
         sed -E 's/"([^"\\]|\\.)*"/""/g; s://.*$::' | grep -E "^[^:]+:[0-9]+:.*$sizes" || true)

# Every program-wide global is written only in the folder of the header that declares it.
python3 scripts/check_owners.py || status=1

[ "$status" = 0 ] && echo "floors: ${floors[*]} (each includes only those before it); platform headers only in kit/ (and libjpeg in cutter/); screen sizes only in kit/screen_sizes.h"
exit $status
