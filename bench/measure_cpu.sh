#!/usr/bin/env bash
# CPU cost of the running saver, in one run on one X server (Xvfb, 1920x1080):
#   - CPU seconds (user + system) of `velkaris /s` and of the X server over
#     the measured time (30 s unless MEASURE_SECONDS says otherwise),
#   - the same for xscreensaver's `kaleidescope -root`, for comparison,
#   - the time from starting velkaris to its first frame on the screen.
# Usage: bench/measure_cpu.sh [BUILD_DIR] [-- COMMAND...]
#   BUILD_DIR  where velkaris and the e2e tools were built (default: build)
#   COMMAND    measure this program in velkaris's place (its window must show)
# Installs Xvfb and xscreensaver-data-extra when they are missing.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build"
if [ $# -gt 0 ] && [ "$1" != "--" ]; then build=$(cd "$1" && pwd); shift; fi
[ "${1:-}" = "--" ] && shift
seconds=${MEASURE_SECONDS:-30}
velkaris="$build/app/velkaris"
probe="$build/tests/e2e/velkaris-x11probe"
kaleidescope=/usr/libexec/xscreensaver/kaleidescope
for f in "$velkaris" "$probe"; do
  [ -x "$f" ] || { echo "measure_cpu: $f is missing; build first: cmake --build $build" >&2; exit 1; }
done

need=()
command -v Xvfb >/dev/null || need+=(xvfb)
[ -x "$kaleidescope" ] || need+=(xscreensaver-data-extra)
if [ ${#need[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo=sudo
  echo "Installing: ${need[*]}" >&2
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi

tck=$(getconf CLK_TCK)
# user + system clock ticks of a process (all its threads); fields 14 and 15
# of /proc/PID/stat, counted after the command name, which may hold spaces.
ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'; }
seconds_of() { awk -v t="$1" -v k="$tck" 'BEGIN {printf "%.2f", t / k}'; }
now_ms() { date +%s%3N; }

work=$(mktemp -d)
server=""
cleanup() {
  for p in ${saver:-} ${hack:-}; do kill "$p" 2>/dev/null || true; done
  [ -n "$server" ] && { kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; }
  rm -rf "$work"
}
trap cleanup EXIT

# Our own X server on a free display; it writes the number once it is ready.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "measure_cpu: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
mkdir -p "$work/config"

# Runs a program for the measured time; prints "<its CPU ticks> <server ticks>".
measure() {
  local pid=$1 s0 p0
  s0=$(ticks "$server"); p0=$(ticks "$pid")
  sleep "$seconds"
  kill -0 "$pid" 2>/dev/null || { echo "measure_cpu: $2 ended early" >&2; return 1; }
  echo "$(( $(ticks "$pid") - p0 )) $(( $(ticks "$server") - s0 ))"
}

if [ $# -gt 0 ]; then cmd=("$@"); name=$(basename "$1"); else
  cmd=("$velkaris" --config-dir "$work/config" /s); name="velkaris /s"; fi
start=$(now_ms)
"${cmd[@]}" >"$work/saver.log" 2>&1 &
saver=$!
if ! "$probe" wait-window 30000 >/dev/null; then
  echo "measure_cpu: $name showed no window:" >&2; cat "$work/saver.log" >&2; exit 1
fi
first_frame=$(( $(now_ms) - start ))
read -r saver_ticks saver_server < <(measure "$saver" "$name")
kill "$saver"; wait "$saver" 2>/dev/null || true; saver=""

"$kaleidescope" -root >"$work/hack.log" 2>&1 &
hack=$!
sleep 1
read -r hack_ticks hack_server < <(measure "$hack" kaleidescope)
kill "$hack"; wait "$hack" 2>/dev/null || true; hack=""

printf 'CPU seconds over %s s on Xvfb 1920x1080x24 (%s):\n' "$seconds" "$DISPLAY"
printf '  %-22s %8s %12s\n' "program" "its own" "X server"
printf '  %-22s %8s %12s\n' "$name" "$(seconds_of "$saver_ticks")" "$(seconds_of "$saver_server")"
printf '  %-22s %8s %12s\n' "kaleidescope -root" "$(seconds_of "$hack_ticks")" "$(seconds_of "$hack_server")"
printf 'Start to first frame of %s: %d ms\n' "$name" "$first_frame"
