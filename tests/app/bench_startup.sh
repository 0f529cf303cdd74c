#!/usr/bin/env bash
# Runs the start-up benchmark several times for the program and for a bare Qt window (a program of
# its own that links only Qt's widgets), offscreen, interleaved,
# each with a private settings folder, and prints the medians and their ratio. IDLE=N adds a count
# of wake-ups over N idle seconds, with the clock's address set to a silent loopback port.
set -euo pipefail
bench=${1:-build/tests/app/bench_startup}
bare=${2:-$(dirname "$bench")/bench_bare_window}
runs=${RUNS:-7}
export QT_QPA_PLATFORM=offscreen
export XDG_CONFIG_HOME=$(mktemp -d)
trap 'rm -rf "$XDG_CONFIG_HOME"' EXIT
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
idle=${IDLE:-0}
extra=() clock=()
if [ "$idle" -gt 0 ]; then extra=(--idle "$idle"); clock=(--clock 127.0.0.1:9); fi
# Interleaved: the program, then the peer, in each round.
for _ in $(seq "$runs"); do
  "$bench" "${extra[@]}" "${clock[@]}"
  "$bare" "${extra[@]}"
done > /tmp/bench_startup.$$ 2>/dev/null
app_ms=$(grep '^tessaly' /tmp/bench_startup.$$ | sed 's/.*shown_ms=\([0-9.]*\).*/\1/' | median)
bare_ms=$(grep '^bare-qt' /tmp/bench_startup.$$ | sed 's/.*shown_ms=\([0-9.]*\).*/\1/' | median)
app_rss=$(grep '^tessaly' /tmp/bench_startup.$$ | sed 's/.*idle_rss_kib=\([0-9]*\).*/\1/' | median)
bare_rss=$(grep '^bare-qt' /tmp/bench_startup.$$ | sed 's/.*idle_rss_kib=\([0-9]*\).*/\1/' | median)
if [ "$idle" -gt 0 ]; then
  app_wake=$(grep '^tessaly' /tmp/bench_startup.$$ | sed 's/.*wakeups_per_s=\([0-9.]*\).*/\1/' | median)
  bare_wake=$(grep '^bare-qt' /tmp/bench_startup.$$ | sed 's/.*wakeups_per_s=\([0-9.]*\).*/\1/' | median)
fi
rm -f /tmp/bench_startup.$$
echo "start to main window: tessaly ${app_ms} ms, bare Qt window ${bare_ms} ms, ratio $(awk "BEGIN{printf \"%.2f\", $app_ms/$bare_ms}")"
echo "idle resident memory: tessaly ${app_rss} KiB, bare Qt window ${bare_rss} KiB, ratio $(awk "BEGIN{printf \"%.2f\", $app_rss/$bare_rss}")"
if [ "$idle" -gt 0 ]; then
  echo "idle wake-ups (silent clock polled): tessaly ${app_wake}/s, bare Qt window ${bare_wake}/s"
fi
