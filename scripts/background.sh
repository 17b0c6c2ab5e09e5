# Sourced by scripts/test.sh: stopping a process tree, and waiting for a background phase
# no longer than its time limit, so that a check that hangs fails the run with the last
# lines of its log instead of holding it until the CI's own limit.

# Stops a process and everything it started with the signal $2 (default TERM).
stop_tree() {
  local p=$1 signal=${2:-TERM} c
  kill -STOP "$p" 2>/dev/null || return 0  # it starts nothing new while its children go
  for c in $(ps -o pid= --ppid "$p" 2>/dev/null || true); do stop_tree "$c" "$signal"; done
  kill -"$signal" "$p" 2>/dev/null || true
  kill -CONT "$p" 2>/dev/null || true
}

# Waits at most $2 seconds for the child process $1: its exit status, or 124 once the limit
# has passed and the child has been stopped with everything it started (killed when it has
# not ended five seconds after being asked to).
wait_within() {
  local pid=$1 end=$((SECONDS + $2)) status=0 t
  while kill -0 "$pid" 2>/dev/null; do
    if [ "$SECONDS" -ge "$end" ]; then
      stop_tree "$pid"
      for ((t = 0; t < 50; t++)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
      done
      if kill -0 "$pid" 2>/dev/null; then stop_tree "$pid" KILL; fi
      wait "$pid" 2>/dev/null || true
      return 124
    fi
    sleep 1
  done
  wait "$pid" || status=$?
  return "$status"
}

# Runs the background phase $1 (the command "${@:3}", a function or a program) with the
# limit of $2 seconds: its exit status, or 124 with the line "background phase <name> did
# not end within its limit of <n> s, stopped" once the limit has passed.
run_phase() {
  local name=$1 limit=$2 status=0
  shift 2
  "$@" &
  wait_within $! "$limit" || status=$?
  if [ "$status" -eq 124 ]; then
    echo "background phase $name did not end within its limit of $limit s, stopped"
  fi
  return "$status"
}

# Prints the background checks' log $1 for their exit status $2: the whole log, or after a
# phase ran past its limit its last $3 lines (default 40), which show where it hung.
show_background_log() {
  local log=$1 status=$2 lines=${3:-40}
  if [ "$status" -eq 124 ]; then
    echo "The background checks ran past a time limit; the last $lines lines of their log:"
    tail -n "$lines" "$log"
  else
    cat "$log"
  fi
}

# Sets the nice value $2 on every thread of the process $1 and of everything it started (a
# priority belongs to each thread). Fails when the system refuses to raise a priority:
# only root, or a process allowed to, may lower a nice value.
set_tree_priority() {
  local c t out
  for t in /proc/"$1"/task/*; do
    [ -e "$t" ] || continue
    if ! out=$(LC_ALL=C renice -n "$2" -p "${t##*/}" 2>&1 >/dev/null); then
      # a thread that ended meanwhile is no failure
      case $out in *"ermission denied"* | *"not permitted"*) return 1 ;; esac
    fi
  done
  for c in $(ps -o pid= --ppid "$1" 2>/dev/null || true); do
    set_tree_priority "$c" "$2" || return 1
  done
}
