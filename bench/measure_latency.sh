#!/usr/bin/env bash
# The latency of the saver as a user meets it, the builds side by side in
# one run, for each monitor size and each setup (one monitor or two side by
# side, without or with a window manager):
#   - start to picture: from the exec to the full-screen window showing the
#     desktop picture (no opening transition), and whether black showed
#     first;
#   - a key ("a"), a click, a movement of 4 pixels and the right password's
#     Return (the prompt up first), each sent 2 s after the start, to the
#     saver gone: its window off the screen and its process ended.
# bench/velkaris-latency takes the times, the input through XTEST and the
# window's events on one monotonic clock. Each figure is the median of RUNS
# runs with the range; the builds take turns run by run.
#
# Usage: bench/measure_latency.sh [BUILD_DIR]
#   BUILD_DIR  where velkaris and the tools were built (default: build; the
#              tools are taken from build/ when BUILD_DIR has none)
# Environment:
#   SIZES     monitor sizes (default: "1920x1080 3840x2160")
#   SETUPS    some of "one one-wm two two-wm" (default: all four)
#   RUNS      runs of each figure (default 5)
#   EVENTS    some of "key click move return" (default: all four; empty
#             for the start alone)
#   BASELINE  other build folders (separated by spaces) whose velkaris is
#             measured alongside, each named by its folder
# Installs what it needs (Xvfb, Xephyr, openbox, the XTEST and DAMAGE
# headers for the tool) when it is missing.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build"
[ $# -gt 0 ] && { build=$(cd "$1" && pwd); shift; }
sizes=${SIZES:-"1920x1080 3840x2160"}
setups=${SETUPS:-"one one-wm two two-wm"}
runs=${RUNS:-5}
source "$here/bench/display_servers.sh"

bench_install xvfb xserver-xephyr openbox x11-utils libxtst-dev libxdamage-dev
# The tools come from the build measured, else from build/ of the sources;
# they are built where missing (they need the tests, BUILD_TESTING).
tools=$build
have_tools() { [ -x "$1/bench/velkaris-latency" ] && [ -x "$1/tests/e2e/velkaris-x11probe" ]; }
have_tools "$tools" || ! have_tools "$here/build" || tools=$here/build
if ! have_tools "$tools"; then
  echo "Building velkaris-latency and velkaris-x11probe in $tools" >&2
  cmake "$tools" >/dev/null && cmake --build "$tools" --target velkaris-latency velkaris-x11probe >/dev/null
fi
tool="$tools/bench/velkaris-latency"
probe="$tools/tests/e2e/velkaris-x11probe"
mapfile -t builds < <(bench_builds "$build")

# The settings of the runs: figures running (the instant black opening);
# the desktop picture kept (no opening, no figure for a minute); a password.
config=$bench_work/config
mkdir -p "$config/run" "$config/still" "$config/password"
printf '[Screen Saver.Velkaris]\r\nintroType=-2\r\n' >"$config/run/control.ini"
printf '[Screen Saver.Velkaris]\r\nintroType=-3\r\n[Screen Saver.Velkaris Varo1 Fac]\r\nSpeed=60000\r\n' \
  >"$config/still/control.ini"
password=geheim
printf '[Screen Saver.Velkaris Varo1 Fac]\r\nPWProtected=1\r\n[Screen Saver.Velkaris]\r\nintroType=-2\r\n[ScreenSaver]\r\n%s\r\n' \
  "$("$tool" password-line "$password")" >"$config/password/control.ini"

results=$bench_work/latency
# Appends one run's figures ("name value ..." as the tool prints them) to
# the files PREFIX-name in the folder WHERE; a failed run (no figures) is
# noted in PREFIX-MAIN.
record() {
  local where=$1 prefix=$2 main=$3 line=$4 name value
  mkdir -p "$where"
  if [ -z "$line" ]; then echo fail >>"$where/$prefix-$main"; return; fi
  set -- $line
  while [ $# -ge 2 ]; do
    name=$1 value=$2; shift 2
    echo "$value" >>"$where/$prefix-$name"
  done
}

# "median (min-max)" of the numbers in a file, with the failed runs.
summary() {
  [ -f "$1" ] || { echo "-"; return; }
  sort -n "$1" | awk '
    $1 == "fail" { failed++; next }
    { v[n++] = $1 }
    END {
      if (n == 0) { printf "all %d failed", failed; exit }
      m = n % 2 ? v[(n - 1) / 2] : (v[n / 2 - 1] + v[n / 2]) / 2
      printf "%.0f (%.0f-%.0f)", m, v[0], v[n - 1]
      if (failed) printf ", %d failed", failed
    }'
}
# How many runs showed black first.
blacks() {
  [ -f "$1" ] || { echo "-"; return; }
  awk '{ n++; b += $1 == "yes" } END { printf "%s (%d of %d)", b ? "yes" : "no", b, n }' "$1"
}

declare -A setup_names=([one]="one monitor" [one-wm]="one, openbox" [two]="two monitors" [two-wm]="two, openbox")
read -r -a events <<<"${EVENTS-key click move return}"
declare -A event_names=([key]="key" [click]="click" [move]="4-px move" [return]="Return")

for size in $sizes; do
  for setup in $setups; do
    monitors=${setup%-wm}; manager=none; [ "$setup" != "$monitors" ] && manager=wm
    echo "Latency at $size, ${setup_names[$setup]}: $runs runs" >&2
    bench_display "$monitors" "$manager" "$size"
    "$probe" set-root-pattern "${bench_screen%x*}" "${bench_screen#*x}"
    for _ in $(seq "$runs"); do
      for entry in "${builds[@]}"; do
        label=${entry%%|*}; velkaris="${entry#*|}/app/velkaris"
        where="$results/$size/$setup/$label"
        record "$where" start picture "$("$tool" start --log "$bench_work/run.log" -- \
          "$velkaris" --config-dir "$config/still" /s || true)"
        for event in "${events[@]}"; do
          settings=$config/run; [ "$event" = return ] && settings=$config/password
          record "$where" "$event" gone "$("$tool" end "$event" --password "$password" --log "$bench_work/run.log" -- \
            "$velkaris" --config-dir "$settings" /s || true)"
        done
      done
    done
    bench_cleanup
  done

  printf '\nLatency at %s a monitor, ms, median (min-max) of %s runs; goals: gone at most 20 ms after\n' "$size" "$runs"
  printf 'the input, the desktop picture at most 30 ms after the exec, never black first.\n'
  printf '  %-14s %-26s' setup figure
  for entry in "${builds[@]}"; do printf ' %-24s' "${entry%%|*}"; done
  printf '\n'
  for setup in $setups; do
    first=${setup_names[$setup]}
    row() {
      printf '  %-14s %-26s' "$first" "$1"; first=""
      for entry in "${builds[@]}"; do printf ' %-24s' "$("$2" "$results/$size/$setup/${entry%%|*}/$3")"; done
      printf '\n'
    }
    row "start to picture" summary start-picture
    row "  to the window mapped" summary start-mapped
    row "  black first" blacks start-black
    for event in "${events[@]}"; do
      row "${event_names[$event]} to gone" summary "$event-gone"
      row "  window off the screen" summary "$event-off-screen"
      row "  process ended" summary "$event-exited"
    done
  done
done
