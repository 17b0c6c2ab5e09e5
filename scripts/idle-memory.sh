#!/usr/bin/env bash
# Starts the program without data on the display in $DISPLAY (a private Xvfb when unset),
# a few times, and prints for each run how long after the process's start its main frame was
# shown and had its first paint (the program's own trace lines), and the resident memory of
# the idle process after that paint.
#   scripts/idle-memory.sh [build folder, default build] [runs, default 3]
# PROGRAM=<path> measures another build of the program, run from this folder.
# The figures depend on the GL driver (a software driver keeps its off-screen buffers in
# the process): compare runs on the same machine, and note the load average.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
runs=${2:-3}
program=${PROGRAM:-"./$build/pelthorn3"}
[ -x "$program" ] || { echo "no $program: build it first" >&2; exit 1; }

xpid=""
cleanup() { if [ -n "$xpid" ]; then kill "$xpid" 2>/dev/null || true; wait "$xpid" 2>/dev/null || true; fi; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  fd=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$fd" >/dev/null 2>&1 &
  xpid=$!
  for ((t = 0; t < 100; t++)); do [ -s "$fd" ] && break; sleep 0.1; done
  export DISPLAY=":$(tr -dc '0-9' <"$fd")"
  rm -f "$fd"
fi

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
log=$(mktemp)
for ((r = 1; r <= runs; r++)); do
  # The program's own trace tells when its frame was shown, counted from the process's
  # start; polling the X server for the window would load the machine being measured.
  PELTHORN3_TRACE=1 "$program" >/dev/null 2>"$log" &
  pid=$!
  for ((t = 0; t < 300; t++)); do
    grep -q "Frame painted after" "$log" && break
    sleep 0.02
  done
  # After the first paint the process only waits.
  sleep 4
  shown=$(sed -n 's/.*Frame shown after \([0-9.]*\) s.*/\1/p' "$log" | head -n 1)
  painted=$(sed -n 's/.*Frame painted after \([0-9.]*\) s.*/\1/p' "$log" | head -n 1)
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  printf 'run %d: frame visible after %s s, painted after %s s, idle resident memory %d MB\n' \
    "$r" "${shown:-(not seen)}" "${painted:-(not seen)}" "$((rss / 1024))"
done
rm -f "$log"
