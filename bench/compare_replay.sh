#!/usr/bin/env bash
# Replays the same long figures trace with our raster and with the reference
# GDI replayer, in one run, and prints both fastest times and their ratio.
# Needs Debian's mingw-w64 and wine64; usage: bench/compare_replay.sh [BUILD] [ORACLE]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
oracle=${2:-$here/../shared/tools/gdi-oracle/gdi-oracle}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/app/velkaris" --headless 1920x1080 --ticks 300 --clock 1 --trace "$work/figures.trace" \
  --config-dir "$work/cfg" /s >/dev/null
ours=$("$build/app/velkaris" --replay "$work/figures.trace" --size 1920x1080 --fill 0x000000 \
  --repeat 20 --frame "$work/ours.ppm" 2>&1 | sed -n 's/.*best replay \([0-9.]*\) s.*/\1/p')
theirs=$("$oracle" --size 1920x1080 --fill 0x000000 --repeat 20 "$work/figures.trace" "$work/oracle.ppm" 2>&1 |
  sed -n 's/.*best replay \([0-9.]*\) s.*/\1/p')
same=$(cmp -s "$work/ours.ppm" "$work/oracle.ppm" && echo identical || echo different)
echo "trace: $(grep -vc '^#' "$work/figures.trace") calls, 300 batches at 1920x1080; pictures $same"
echo "ours   best replay: $ours s"
echo "oracle best replay: $theirs s"
awk -v a="$ours" -v b="$theirs" 'BEGIN { if (b > 0) printf "ours / oracle: %.3f\n", a / b }'
