# Sourced by the measuring scripts of bench/: the packages they need, the
# builds they compare, and the X servers they measure on (Xvfb for one
# monitor; Xephyr inside an Xvfb for several monitors side by side on one X
# screen; openbox as the window manager). Every server started here is
# stopped by its process id when the script ends.

bench_install() {
  local need=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
  done
  [ ${#need[@]} -eq 0 ] && return 0
  local sudo=""; [ "$(id -u)" -ne 0 ] && sudo=sudo
  echo "Installing: ${need[*]}" >&2
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
    --no-install-recommends "${need[@]}" >/dev/null
}

# The builds compared, "label|folder" each: the build measured first, then
# those of BASELINE (folders separated by spaces). A folder named "build"
# is labelled by the folder it is in.
bench_builds() {
  local dir label
  for dir in "$@" ${BASELINE:-}; do
    dir=$(cd "$dir" && pwd)
    label=$(basename "$dir"); [ "$label" = build ] && label=$(basename "$(dirname "$dir")")
    echo "${label:0:14}|$dir"
  done
}

bench_work=$(mktemp -d)
bench_pids=()
bench_cleanup() {
  local i
  for ((i = ${#bench_pids[@]} - 1; i >= 0; i--)); do
    kill "${bench_pids[i]}" 2>/dev/null || true
    wait "${bench_pids[i]}" 2>/dev/null || true
  done
  bench_pids=()
}
trap 'bench_cleanup; rm -rf "$bench_work"' EXIT

# Starts an X server (its program and arguments after -displayfd) and sets
# DISPLAY to it.
bench_server() {
  local program=$1; shift
  : >"$bench_work/display"
  "$program" -displayfd 3 "$@" -nolisten tcp -noreset 3>"$bench_work/display" 2>"$bench_work/$program.log" &
  bench_pids+=($!)
  for _ in $(seq 200); do [ -s "$bench_work/display" ] && break; sleep 0.05; done
  if [ ! -s "$bench_work/display" ]; then
    echo "bench: $program did not start:" >&2; cat "$bench_work/$program.log" >&2; exit 1
  fi
  export DISPLAY=":$(head -n1 "$bench_work/display")"
}

# An X screen of the setup: "one" (one monitor of SIZE) or "two" (two of
# SIZE side by side, Xinerama heads of an Xephyr in an Xvfb), with a window
# manager when the second argument is "wm"; the size of the X screen in
# bench_screen.
bench_display() {
  local monitors=$1 manager=$2 size=$3 w=${3%x*} h=${3#*x}
  if [ "$monitors" = one ]; then
    bench_server Xvfb -screen 0 "${size}x24"
    bench_screen=$size
  else
    bench_server Xvfb -screen 0 "$((2 * w))x${h}x24"
    bench_server Xephyr -screen "$size" -screen "$size" +xinerama
    bench_screen="$((2 * w))x$h"
  fi
  if [ "$manager" = wm ]; then
    openbox >"$bench_work/openbox.log" 2>&1 &
    bench_pids+=($!)
    # A window manager names its own window on the root once it runs.
    for _ in $(seq 100); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
      sleep 0.1
    done
    echo "bench: openbox did not start:" >&2; cat "$bench_work/openbox.log" >&2; exit 1
  fi
}
