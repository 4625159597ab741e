#!/usr/bin/env bash
# The cost of the running saver, the builds side by side in one run, for
# each screen size:
#   - CPU seconds of `velkaris /s` and of the X server (one Xvfb) over the
#     measured time, and the same for xscreensaver's `kaleidescope -root` (a
#     light line-drawing hack), the best of several alternating rounds and
#     the median of each round's share of that round's hack, with the
#     figures running (introType -2, the instant black opening; every build
#     from the same calendar time, so drawing the same figures);
#   - the peak resident memory (VmHWM) of velkaris on the display and of a
#     headless run of the same size, against two screens plus 20 MB;
#   - one step of the shrinking transition against a memmove of a screen's
#     bytes (build/bench/velkaris_bench), at each size;
# then the latency, start to picture and input to gone, on one monitor and
# on two, without and with a window manager (bench/measure_latency.sh).
#
# Usage: bench/measure_cpu.sh [BUILD_DIR] [-- COMMAND...]
#   BUILD_DIR  where velkaris and the tools were built (default: build)
#   COMMAND    measure this program's CPU in velkaris's place (its window
#              must show); nothing else is measured then
# Environment:
#   SIZES            screen sizes (default: "1920x1080 3840x2160")
#   MEASURE_SECONDS  measured time of each program in a round (default 10)
#   ROUNDS           rounds of alternating programs (default 3)
#   BASELINE         other build folders (separated by spaces) measured
#                    alongside, each named by its folder
#   LATENCY          0 to leave out the latency; RUNS and SETUPS as for
#                    bench/measure_latency.sh
# Installs Xvfb and xscreensaver-data-extra (and what the latency needs)
# when they are missing.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build"
if [ $# -gt 0 ] && [ "$1" != "--" ]; then build=$(cd "$1" && pwd); shift; fi
[ "${1:-}" = "--" ] && shift
seconds=${MEASURE_SECONDS:-10}
rounds=${ROUNDS:-3}
sizes=${SIZES:-"1920x1080 3840x2160"}
kaleidescope=/usr/libexec/xscreensaver/kaleidescope
source "$here/bench/display_servers.sh"
[ -x "$build/app/velkaris" ] || { echo "measure_cpu: $build/app/velkaris is missing; build first" >&2; exit 1; }
bench_install xvfb xscreensaver-data-extra

# The time a process (all its threads) has run on a processor, in
# microseconds, from the scheduler's own count (/proc/PID/task/*/schedstat):
# exact, where the clock ticks of /proc/PID/stat come in hundredths of a
# second, as coarse as a tenth of what the saver uses in the measured time.
run_us() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%d", s / 1000}'; }
seconds_of() { awk -v t="$1" 'BEGIN {printf "%.3f", t / 1e6}'; }
peak_mb() { awk '/^VmHWM:/ {printf "%.0f", $2 / 1024}' "/proc/$1/status"; }

mkdir -p "$bench_work/config"
printf '[Screen Saver.Velkaris]\r\nintroType=-2\r\n' >"$bench_work/config/control.ini"

# The programs compared: name and command line, one per line.
programs=()
mapfile -t builds < <(bench_builds "$build")
if [ $# -gt 0 ]; then
  programs+=("$(basename "$1")|$*")
  builds=()
else
  for entry in "${builds[@]}"; do
    # One calendar time for all: every build draws the same figures.
    programs+=("${entry%%|*}|${entry#*|}/app/velkaris --config-dir $bench_work/config --clock 1000000000 /s")
  done
fi
programs+=("kaleidescope|$kaleidescope -root")

# Runs one program for the measured time after a second of settling; prints
# "<its run time, us> <the server's, us> <its peak resident MB>".
measure() {
  local cmd=$1 name=$2 server=$3 pid s0 p0 out
  $cmd >"$bench_work/run.log" 2>&1 &
  pid=$!
  sleep 1
  s0=$(run_us "$server"); p0=$(run_us "$pid" 2>/dev/null) || p0=""
  [ -n "$p0" ] && sleep "$seconds"
  if [ -z "$p0" ] || ! kill -0 "$pid" 2>/dev/null; then
    echo "measure_cpu: $name ended early:" >&2; cat "$bench_work/run.log" >&2
    wait "$pid" 2>/dev/null || true
    return 1
  fi
  out="$(( $(run_us "$pid") - p0 )) $(( $(run_us "$server") - s0 )) $(peak_mb "$pid")"
  kill "$pid"; wait "$pid" 2>/dev/null || true
  echo "$out"
}

# The peak resident memory of a headless run of 200 ticks, in MB.
headless_mb() {
  local velkaris=$1 size=$2
  /usr/bin/env bash -c '"$@" & pid=$!; peak=0
    while kill -0 $pid 2>/dev/null; do
      r=$(awk "/^VmHWM:/ {print \$2}" /proc/$pid/status 2>/dev/null || echo 0)
      [ "${r:-0}" -gt "$peak" ] && peak=$r; sleep 0.05; done
    echo $(( peak / 1024 ))' _ "$velkaris" --config-dir "$bench_work/config" --headless "$size" --ticks 200 /s
}

# The median time of one shrink step and of a screen's memmove at the size,
# in microseconds, and their ratio; "-" without the benchmarks.
shrink_ratio() {
  local bench=$1/bench/velkaris_bench w=${2%x*} h=${2#*x}
  [ -x "$bench" ] || { echo "- - -"; return; }
  "$bench" --benchmark_filter="BM_TransitionStep/$w/$h/11\$|BM_ScreenMemmove/$w/$h\$" \
    --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true --benchmark_min_time=0.2 \
    --benchmark_format=csv 2>/dev/null |
    awk -F, '/TransitionStep.*_median/ {s = $3} /ScreenMemmove.*_median/ {m = $3}
      END {if (s && m) printf "%.0f %.0f %.2f\n", s, m, s / m; else print "- - -"}'
}

for size in $sizes; do
  w=${size%x*}; h=${size#*x}
  bench_display one none "$size"
  server=${bench_pids[0]}
  declare -A own=() xs=() mem=() shares=()
  for round in $(seq "$rounds"); do
    declare -A this=()
    # Alternate the order so that neither always runs first.
    order=("${programs[@]}")
    [ $((round % 2)) -eq 0 ] && mapfile -t order < <(printf '%s\n' "${programs[@]}" | tac)
    for entry in "${order[@]}"; do
      name=${entry%%|*}; cmd=${entry#*|}
      result=$(measure "$cmd" "$name" "$server") || exit 1
      read -r p x m <<<"$result"
      if [ -z "${own[$name]:-}" ] || [ $((p + x)) -lt $((${own[$name]} + ${xs[$name]})) ]; then
        own[$name]=$p; xs[$name]=$x
      fi
      [ "$m" -gt "${mem[$name]:-0}" ] && mem[$name]=$m
      this[$name]=$((p + x))
    done
    # Each program against the hack of the same round: the machine's pace
    # changes from minute to minute, and a round's programs share it.
    for name in "${!this[@]}"; do
      shares[$name]+=" $(awk -v a="${this[$name]}" -v b="${this[kaleidescope]}" 'BEGIN {printf "%.4f", b ? a / b : 0}')"
    done
    unset this
  done
  bench_cleanup

  printf '\nXvfb %s, CPU seconds over %s s, the best of %s rounds, and the median of the rounds'"'"' shares\n' \
    "$size" "$seconds" "$rounds"
  printf 'of the same round'"'"'s hack; goal: at most 0.20 of the hack'"'"'s:\n'
  printf '  %-14s %8s %9s %8s %10s %8s\n' program "its own" "X server" total "of hack's" median
  hack=$(( ${own[kaleidescope]} + ${xs[kaleidescope]} ))
  for entry in "${programs[@]}"; do
    name=${entry%%|*}
    total=$(( ${own[$name]} + ${xs[$name]} ))
    printf '  %-14s %8s %9s %8s %10s %8s\n' "$name" "$(seconds_of "${own[$name]}")" \
      "$(seconds_of "${xs[$name]}")" "$(seconds_of "$total")" \
      "$(awk -v a="$total" -v b="$hack" 'BEGIN {printf "%.2f", b ? a / b : 0}')" \
      "$(tr ' ' '\n' <<<"${shares[$name]}" | grep . | sort -g |
        awk '{v[NR] = $1} END {printf "%.2f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}')"
  done
  [ ${#builds[@]} -eq 0 ] && continue

  limit=$(awk -v w="$w" -v h="$h" 'BEGIN {printf "%.0f", 2 * w * h * 4 / 1048576 + 20}')
  printf 'Peak resident memory, MB; goal: at most two screens plus 20 MB, %s MB:\n' "$limit"
  printf '  %-14s %11s %9s %9s\n' build "on display" headless met
  for entry in "${builds[@]}"; do
    name=${entry%%|*}
    headless=$(headless_mb "${entry#*|}/app/velkaris" "$size")
    met=no; [ "${mem[$name]}" -le "$limit" ] && [ "$headless" -le "$limit" ] && met=yes
    printf '  %-14s %11s %9s %9s\n' "$name" "${mem[$name]}" "$headless" "$met"
  done

  printf 'One shrink step against a memmove of the screen, us, medians of 9; goal at 1920x1080: at most 1.5:\n'
  printf '  %-14s %11s %9s %9s\n' build shrink memmove ratio
  for entry in "${builds[@]}"; do
    read -r s m r <<<"$(shrink_ratio "${entry#*|}" "$size")"
    printf '  %-14s %11s %9s %9s\n' "${entry%%|*}" "$s" "$m" "$r"
  done
  unset own xs mem shares
done

if [ ${#builds[@]} -gt 0 ] && [ "${LATENCY:-1}" != 0 ]; then
  SIZES=$sizes "$here/bench/measure_latency.sh" "$build"
fi
