# Sourced by scripts/test.sh: stopping a process tree, and waiting for a background phase
# no longer than its time limit, so that a check that hangs fails the run, naming it, with
# the first and last lines of its log instead of holding it until the CI's own limit.

# Stops a process and everything it started with the signal $2 (default TERM): its
# children, found by their parent ids, and the whole process group of a process that leads
# one (a phase of run_phase), which holds also what its members started and left behind
# with a new parent (a double fork).
stop_tree() {
  local p=$1 signal=${2:-TERM} c
  kill -STOP "$p" 2>/dev/null || return 0  # it starts nothing new while its children go
  for c in $(ps -o pid= --ppid "$p" 2>/dev/null || true); do stop_tree "$c" "$signal"; done
  if [ "$(ps -o pgid= -p "$p" 2>/dev/null | tr -d ' ')" = "$p" ]; then
    kill -"$signal" -- "-$p" 2>/dev/null || true
  fi
  kill -"$signal" "$p" 2>/dev/null || true
  kill -CONT "$p" 2>/dev/null || true
}

# The members of the process group $1 that still run (an ended one waiting to be reaped by
# whoever inherited it is no longer a member that runs).
group_members() {
  ps -e -o pid=,pgid=,stat= 2>/dev/null | awk -v g="$1" '$2 == g && $3 !~ /^Z/ { print $1 }'
}

# Ends what is left of the process group $1 once its leader has ended: asked with TERM,
# then, when a member is still there five seconds later, killed.
end_group() {
  local g=$1 t
  [ -n "$(group_members "$g")" ] || return 0
  kill -TERM -- "-$g" 2>/dev/null || true
  for ((t = 0; t < 50; t++)); do
    [ -n "$(group_members "$g")" ] || return 0
    sleep 0.1
  done
  kill -KILL -- "-$g" 2>/dev/null || true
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

# Runs the background phase $1 (the command "${@:3}", a function or a program) in a process
# group of its own with the limit of $2 seconds, and ends whatever of the group is left
# once it is over. Returns its exit status, or 124 once the limit has passed; a phase that
# fails is named: "background phase <name> did not end within its limit of <n> s, stopped"
# or "background phase <name> failed with exit status <n>".
run_phase() {
  local name=$1 limit=$2 status=0 pid
  shift 2
  set -m  # job control: the phase runs in a process group of its own
  "$@" &
  pid=$!
  set +m
  wait_within "$pid" "$limit" || status=$?
  end_group "$pid"
  if [ "$status" -eq 124 ]; then
    echo "background phase $name did not end within its limit of $limit s, stopped"
  elif [ "$status" -ne 0 ]; then
    echo "background phase $name failed with exit status $status"
  fi
  return "$status"
}

# Prints the background checks' log $1 for their exit status $2. A log of at most 2 x $3
# lines (default 40) is shown whole; a longer one as its first and last $3 lines with the
# number of lines and bytes left out between them. After a phase failed or ran past its
# limit, the phase is named first (its line is in the log); when the checks ran past the
# run's limit outside any phase, that is said, with the last phase that ended.
show_background_log() {
  local log=$1 status=$2 lines=${3:-40} total bytes named last
  total=$(wc -l <"$log")
  bytes=$(wc -c <"$log")
  if [ "$status" -ne 0 ]; then
    named=$(grep -E '^background phase .* (did not end within its limit|failed with exit status)' "$log" || true)
    if [ -n "$named" ]; then
      echo "$named"
    elif [ "$status" -eq 124 ]; then
      last=$(grep -E '^phase .* took ' "$log" | tail -n 1 || true)
      echo "The background checks ran past their time limit outside any phase (the last that ended: ${last:-none})"
    else
      echo "The background checks failed outside any phase (exit status $status)"
    fi
  fi
  if [ "$total" -le $((2 * lines)) ]; then
    echo "The background checks' log:"
    cat "$log"
  else
    echo "The background checks' log, $total lines, $bytes bytes; its first $lines lines:"
    head -n "$lines" "$log"
    echo "[... $((total - 2 * lines)) lines left out ...]"
    echo "its last $lines lines:"
    tail -n "$lines" "$log"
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
