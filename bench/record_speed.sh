#!/usr/bin/env bash
# What recording a run costs: for a few screen sizes, the time and peak
# memory of a headless run of 300 ticks with and without --record, the
# milliseconds per recorded frame and the size of the WebP. Two openings:
# the instant black (figures only, small changes) and the slide down (the
# whole screen changes every tick).
# Usage: bench/record_speed.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
velkaris="$build/app/velkaris"
[ -x "$velkaris" ] || { echo "build velkaris first ($velkaris)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ticks=300
run() {  # size intro [--record file]
  local size=$1 intro=$2; shift 2
  /usr/bin/time -f "%e %M" -o "$work/time" "$velkaris" --headless "$size" --ticks $ticks --clock 3 \
    --intro "$intro" --config-dir "$work/config" "$@" /s 2>/dev/null
  cat "$work/time"
}
printf "%-10s %-6s %10s %10s %12s %10s %12s\n" size intro "plain s" "record s" "ms/frame" "peak MB" "webp bytes"
for size in 320x240 640x480 1280x1024; do
  for intro in -2 3; do
    read -r plain _ < <(run "$size" "$intro")
    read -r recorded peak < <(run "$size" "$intro" --record "$work/run.webp")
    bytes=$(stat -c %s "$work/run.webp")
    awk -v s="$size" -v i="$intro" -v p="$plain" -v r="$recorded" -v m="$peak" -v b="$bytes" -v t=$ticks \
      'BEGIN { printf "%-10s %-6s %10.2f %10.2f %12.1f %10.1f %12d\n", s, i, p, r, (r - p) * 1000 / t, m / 1024, b }'
  done
done
