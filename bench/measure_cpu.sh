#!/usr/bin/env bash
# The cost of the running saver, side by side in one run on one X server
# (Xvfb) for each screen size:
#   - CPU seconds (user + system) of `velkaris /s` and of the X server over
#     the measured time, and the same for xscreensaver's `kaleidescope -root`
#     (a light line-drawing hack), the best of several alternating rounds;
#   - the resident memory (VmRSS) of velkaris at the end of the measured time;
#   - the time from starting velkaris to its window on the screen, and
#     whether the screen showed black before the first tick could;
#   - the resident memory of a headless run of the same size.
# velkaris runs with introType -2 (instant black), so that the figures run
# the whole measured time.
#
# Usage: bench/measure_cpu.sh [BUILD_DIR] [-- COMMAND...]
#   BUILD_DIR  where velkaris and the e2e tools were built (default: build)
#   COMMAND    measure this program in velkaris's place (its window must show)
# Environment:
#   SIZES            screen sizes (default: "1920x1080 3840x2160")
#   MEASURE_SECONDS  measured time of each program in a round (default 10)
#   ROUNDS           rounds of alternating programs (default 3)
#   BASELINE         other build folders (separated by spaces) whose velkaris
#                    is measured alongside, each named by its folder
# Installs Xvfb and xscreensaver-data-extra when they are missing.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build"
if [ $# -gt 0 ] && [ "$1" != "--" ]; then build=$(cd "$1" && pwd); shift; fi
[ "${1:-}" = "--" ] && shift
seconds=${MEASURE_SECONDS:-10}
rounds=${ROUNDS:-3}
sizes=${SIZES:-"1920x1080 3840x2160"}
probe="$build/tests/e2e/velkaris-x11probe"
kaleidescope=/usr/libexec/xscreensaver/kaleidescope
[ -x "$probe" ] || { echo "measure_cpu: $probe is missing; build first: cmake --build $build" >&2; exit 1; }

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
rss_mb() { awk '/^VmRSS:/ {printf "%.0f", $2 / 1024}' "/proc/$1/status"; }
now_ms() { date +%s%3N; }

work=$(mktemp -d)
server=""
running=""
cleanup() {
  [ -n "$running" ] && { kill "$running" 2>/dev/null || true; wait "$running" 2>/dev/null || true; }
  [ -n "$server" ] && { kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; }
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/config"
printf '[Screen Saver.Velkaris]\r\nintroType=-2\r\n' >"$work/config/control.ini"
# For the start-up: no transition, so that the desktop picture stays.
mkdir -p "$work/still"
printf '[Screen Saver.Velkaris]\r\nintroType=-3\r\n' >"$work/still/control.ini"

# The programs compared: name and command line, one per line.
programs=()
if [ $# -gt 0 ]; then
  programs+=("$(basename "$1")|$*")
else
  programs+=("velkaris|$build/app/velkaris --config-dir $work/config /s")
  for base in ${BASELINE:-}; do
    base=$(cd "$base" && pwd)
    label=$(basename "$base"); [ "$label" = build ] && label=$(basename "$(dirname "$base")")
    programs+=("${label:0:14}|$base/app/velkaris --config-dir $work/config /s")
  done
fi
programs+=("kaleidescope|$kaleidescope -root")

start_server() {
  : >"$work/display"
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  server=$!
  for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
  [ -s "$work/display" ] || { echo "measure_cpu: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
  export DISPLAY=":$(head -n1 "$work/display")"
}
stop_server() { kill "$server"; wait "$server" 2>/dev/null || true; server=""; }

# Runs one program for the measured time after a second of settling; prints
# "<its ticks> <server ticks> <its VmRSS in MB>".
measure() {
  local cmd=$1 name=$2 pid s0 p0 out
  $cmd >"$work/run.log" 2>&1 &
  pid=$!; running=$pid
  sleep 1
  s0=$(ticks "$server"); p0=$(ticks "$pid" 2>/dev/null) || p0=""
  [ -n "$p0" ] && sleep "$seconds"
  if [ -z "$p0" ] || ! kill -0 "$pid" 2>/dev/null; then
    echo "measure_cpu: $name ended early:" >&2; cat "$work/run.log" >&2
    wait "$pid" 2>/dev/null || true; running=""
    return 1
  fi
  out="$(( $(ticks "$pid") - p0 )) $(( $(ticks "$server") - s0 )) $(rss_mb "$pid")"
  kill "$pid"; wait "$pid" 2>/dev/null || true; running=""
  echo "$out"
}

# Start to the window on the screen, the best of the rounds; and whether a
# screenshot taken as the window came up showed mostly black.
first_frame() {
  local velkaris=$1 size=$2 best="" start took flash=no
  for _ in $(seq "$rounds"); do
    "$probe" set-root-pattern "${size%x*}" "${size#*x}"
    start=$(now_ms)
    $velkaris --config-dir "$work/still" /s >"$work/run.log" 2>&1 &
    running=$!
    "$probe" wait-window 30000 >/dev/null || { echo "measure_cpu: no window:" >&2; cat "$work/run.log" >&2; return 1; }
    took=$(( $(now_ms) - start ))
    "$probe" black-share | awk '{exit !($1 > 0.5)}' && flash=yes
    kill "$running"; wait "$running" 2>/dev/null || true; running=""
    [ -z "$best" ] || [ "$took" -lt "$best" ] && best=$took
  done
  echo "$best $flash"
}

# The peak resident memory of a headless run of 200 ticks, in MB.
headless_mb() {
  local velkaris=$1 size=$2
  /usr/bin/env bash -c '"$@" & pid=$!; peak=0
    while kill -0 $pid 2>/dev/null; do
      r=$(awk "/^VmHWM:/ {print \$2}" /proc/$pid/status 2>/dev/null || echo 0)
      [ "${r:-0}" -gt "$peak" ] && peak=$r; sleep 0.05; done
    echo $(( peak / 1024 ))' _ $velkaris --config-dir "$work/config" --headless "$size" --ticks 200 /s
}

for size in $sizes; do
  start_server "$size"
  declare -A own=() xs=() mem=()
  for round in $(seq "$rounds"); do
    # Alternate the order so that neither always runs first.
    order=("${programs[@]}")
    [ $((round % 2)) -eq 0 ] && mapfile -t order < <(printf '%s\n' "${programs[@]}" | tac)
    for entry in "${order[@]}"; do
      name=${entry%%|*}; cmd=${entry#*|}
      result=$(measure "$cmd" "$name") || exit 1
      read -r p x m <<<"$result"
      if [ -z "${own[$name]:-}" ] || [ $((p + x)) -lt $((${own[$name]} + ${xs[$name]})) ]; then
        own[$name]=$p; xs[$name]=$x; mem[$name]=$m
      fi
    done
  done
  printf '\nXvfb %s, CPU seconds over %s s, the best of %s rounds:\n' "$size" "$seconds" "$rounds"
  printf '  %-14s %8s %9s %8s %10s %9s\n' program "its own" "X server" total "of hack's" "VmRSS MB"
  hack=$(( ${own[kaleidescope]} + ${xs[kaleidescope]} ))
  for entry in "${programs[@]}"; do
    name=${entry%%|*}
    total=$(( ${own[$name]} + ${xs[$name]} ))
    printf '  %-14s %8s %9s %8s %10s %9s\n' "$name" "$(seconds_of "${own[$name]}")" \
      "$(seconds_of "${xs[$name]}")" "$(seconds_of "$total")" \
      "$(awk -v a="$total" -v b="$hack" 'BEGIN {printf "%.2f", b ? a / b : 0}')" "${mem[$name]}"
  done
  w=${size%x*}; h=${size#*x}
  printf '  one screen of pixels: %s MB\n' "$(awk -v w="$w" -v h="$h" 'BEGIN {printf "%.1f", w * h * 4 / 1048576}')"
  if [ $# -eq 0 ]; then
    for entry in "${programs[@]}"; do
      name=${entry%%|*}; [ "$name" = kaleidescope ] && continue
      bin=${entry#*|}; bin=${bin%% *}
      result=$(first_frame "$bin" "$size") || exit 1
      read -r ms flash <<<"$result"
      printf '  %-14s start to window %s ms (best of %s), black at start: %s, headless peak %s MB\n' \
        "$name" "$ms" "$rounds" "$flash" "$(headless_mb "$bin" "$size")"
    done
  fi
  unset own xs mem
  stop_server
done
