#!/usr/bin/env bash
# Runs every opening transition headless from a colourful start picture,
# replays its trace with our raster and with the reference GDI replayer, and
# compares the two pictures after every tick.
# Usage: tests/oracle/compare_transitions.sh [SIZES...] (default 640x480 641x353)
# Needs Debian's mingw-w64 and wine64.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD:-$here/build}
oracle=${ORACLE:-$here/../shared/tools/gdi-oracle/gdi-oracle}
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(640x480 641x353)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
total_ticks=0
same_ticks=0
for size in "${sizes[@]}"; do
  w=${size%x*}; h=${size#*x}
  # The start picture: our built-in desktop picture, as the saver starts on it.
  "$build/tests/make_start_picture" "$w" "$h" "$work/start.ppm"
  for type in $(seq 0 12); do
    dir="$work/$size-$type"
    mkdir -p "$dir/ours" "$dir/oracle"
    printf '[Screen Saver.Velkaris]\nintroType=%d\n' "$type" > "$dir/control.ini"
    "$build/app/velkaris" --headless "$size" --ticks 400 --clock 1 --config-dir "$dir" \
      --desktop "$work/start.ppm" --trace "$dir/run.trace" /s >/dev/null 2>&1 || true
    # A picture after every tick of the transition: the reference replayer
    # takes paths, ours plain names in the folder given by --dump-dir.
    for side in ours oracle; do
      prefix="$dir/$side/"; [ "$side" = ours ] && prefix=""
      awk -v d="$prefix" '/^# tick /{ if (n) print "Dump " d n ".ppm"; n = $3 } { print } END { print "Dump " d n ".ppm" }' \
        "$dir/run.trace" > "$dir/$side.trace"
    done
    "$build/app/velkaris" --replay "$dir/ours.trace" --size "$size" --init "$work/start.ppm" \
      --dump-dir "$dir/ours" --frame "$dir/ours/end.ppm" >/dev/null 2>&1
    "$oracle" --size "$size" --init "$work/start.ppm" "$dir/oracle.trace" "$dir/oracle/end.ppm" >/dev/null 2>&1
    ticks=0; same=0; first_bad=""
    for f in "$dir"/oracle/[0-9]*.ppm; do
      n=$(basename "$f" .ppm)
      ticks=$((ticks + 1))
      if cmp -s "$f" "$dir/ours/$n.ppm"; then same=$((same + 1)); else [ -n "$first_bad" ] || first_bad=$n; fi
    done
    total_ticks=$((total_ticks + ticks)); same_ticks=$((same_ticks + same))
    if [ -n "$first_bad" ]; then
      echo "$size type $type: $same of $ticks ticks identical; first difference after tick $first_bad:" \
        "$("$build/tests/picture_diff" "$dir/ours/$first_bad.ppm" "$dir/oracle/$first_bad.ppm" || true)"
    else
      echo "$size type $type: all $ticks ticks identical"
    fi
  done
done
echo "in all: $same_ticks of $total_ticks ticks identical"
