#!/usr/bin/env bash
# Repaints the shape pictures of tests/data/oracle/shapes/ with the reference
# replayer: each NAME.trace there gives NAME.png (its surface size is on the
# trace's "# surface W H" line). Our binary only converts the picture to PNG.
# Usage: tests/oracle/remake_shapes.sh [BUILD]
# Needs Debian's mingw-w64 and wine64.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$here/build}
oracle=${ORACLE:-$here/../shared/tools/gdi-oracle/gdi-oracle}
data=$here/tests/data/oracle/shapes
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
: > "$work/empty.trace"
for trace in "$data"/*.trace; do
  name=$(basename "$trace" .trace)
  read -r _ _ w h < <(grep -m1 '^# surface ' "$trace")
  "$oracle" --size "${w}x${h}" "$trace" "$work/$name.ppm" >/dev/null 2>&1
  "$build/app/velkaris" --replay "$work/empty.trace" --size "${w}x${h}" --init "$work/$name.ppm" \
    --frame "$data/$name.png" >/dev/null 2>&1
  echo "$data/$name.png"
done
