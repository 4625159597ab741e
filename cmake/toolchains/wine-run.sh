#!/bin/sh
# Runs a Windows program under Wine: wine64 first, then the program and its
# arguments. Without Wine's preloader, a start now and then fails before the
# program runs, when the system has put something where Windows keeps the
# page it shares with every program ("failed to map the shared user data").
# Such a start is tried again, twice at most. The program's standard output
# passes straight through; its standard error once it has ended.
log=$(mktemp) || exit 1
trap 'rm -f "$log"' EXIT
for try in 1 2 3; do
  "$@" 2>"$log"
  code=$?
  grep -q "failed to map the shared user data" "$log" || break
  [ "$try" -lt 3 ] && : >"$log"
done
cat "$log" >&2
exit "$code"
