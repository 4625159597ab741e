#!/usr/bin/env bash
# Repaints the reference pictures of tests/data/oracle/ with the reference
# replayer: each AREA/NAME.trace gives AREA/NAME.png (its surface size is on
# the trace's "# surface W H" line). Our binary only converts the picture to PNG.
# Usage: tests/oracle/remake_pictures.sh [AREA ...] (default: every area)
# BUILD names the build folder (default build). Needs Debian's mingw-w64 and wine64.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD:-$here/build}
oracle=${ORACLE:-$here/../shared/tools/gdi-oracle/gdi-oracle}
areas=("$@")
if [ ${#areas[@]} -eq 0 ]; then
  for d in "$here"/tests/data/oracle/*/; do areas+=("$(basename "$d")"); done
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
: > "$work/empty.trace"
for area in "${areas[@]}"; do
  data=$here/tests/data/oracle/$area
  [ -d "$data" ] || { echo "remake_pictures: no area $area in tests/data/oracle" >&2; exit 2; }
  for trace in "$data"/*.trace; do
    name=$(basename "$trace" .trace)
    read -r _ _ w h < <(grep -m1 '^# surface ' "$trace")
    if ! "$oracle" --size "${w}x${h}" "$trace" "$work/$name.ppm" >/dev/null 2>"$work/oracle.err"; then
      echo "remake_pictures: the reference replayer failed on $trace:" >&2
      cat "$work/oracle.err" >&2
      exit 2
    fi
    "$build/app/velkaris" --replay "$work/empty.trace" --size "${w}x${h}" --init "$work/$name.ppm" \
      --frame "$data/$name.png" >/dev/null 2>&1
    echo "$data/$name.png"
  done
done
