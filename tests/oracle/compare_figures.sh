#!/usr/bin/env bash
# Runs the saver's figures headless with many seeds and sizes, replays each
# run's trace with our raster and with the reference GDI replayer, and
# reports how many pixels and how many whole runs agree.
# Usage: tests/oracle/compare_figures.sh [RUNS] [TICKS] [BUILD]
# Needs Debian's mingw-w64 and wine64.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
runs=${1:-50}
ticks=${2:-40}
build=${3:-$here/build}
oracle=${ORACLE:-$here/../shared/tools/gdi-oracle/gdi-oracle}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sizes=(640x480 800x600 1024x768 641x353 1280x720 1920x1080 333x222 1366x768)
same_runs=0
diff_pixels=0
all_pixels=0
for i in $(seq 1 "$runs"); do
  size=${sizes[$(( (i - 1) % ${#sizes[@]} ))]}
  seed=$(( (i * 7919) % 65536 ))
  printf '[Screen Saver.Velkaris]\nintroType=-3\n' > "$work/control.ini"
  w=${size%x*}; h=${size#*x}
  { printf 'P6\n%d %d\n255\n' "$w" "$h"; head -c $((w * h * 3)) /dev/zero; } > "$work/black.ppm"
  "$build/app/velkaris" --headless "$size" --ticks "$ticks" --clock "$seed" --config-dir "$work" \
    --desktop "$work/black.ppm" --trace "$work/run.trace" /s >/dev/null 2>&1 || true
  "$build/app/velkaris" --replay "$work/run.trace" --size "$size" --fill 0x000000 \
    --frame "$work/ours.ppm" >/dev/null 2>&1
  "$oracle" --size "$size" --fill 0x000000 "$work/run.trace" "$work/oracle.ppm" >/dev/null 2>&1
  out=$("$build/tests/picture_diff" "$work/ours.ppm" "$work/oracle.ppm" || true)
  d=${out%% of *}
  rest=${out#* of }
  t=${rest%% pixels*}
  diff_pixels=$((diff_pixels + d))
  all_pixels=$((all_pixels + t))
  if [ "$d" = 0 ]; then same_runs=$((same_runs + 1)); else echo "run $i ($size, seed $seed): $out"; fi
done
awk -v r="$runs" -v s="$same_runs" -v d="$diff_pixels" -v a="$all_pixels" -v t="$ticks" 'BEGIN {
  printf "%d runs of %d ticks: %d identical; %.6f %% of %d pixels identical\n", r, t, s, 100 * (a - d) / a, a }'
