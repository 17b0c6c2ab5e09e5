#!/usr/bin/env bash
# Runs scripts/background.sh as scripts/test.sh does, with stand-in phases, and checks what
# the run shows and how long it takes.
#   bash RunPhaseLimits.sh <case>
# hung      a background job whose second phase hangs (with a child process) ends within
#           that phase's limit, the later phase never starts, nothing it started is left,
#           and the run names the phase and shows the log's first and last lines
# deaf      a phase that ignores the request to stop is killed soon after
# failing   a phase that fails in time keeps its exit status, is named, and its short log
#           is shown whole
# instant   a phase that fails at once, before printing anything, is named with its status
# long      a phase that fails after 200,000 lines: the run shows the log's first and last
#           lines and its size, not the whole log
# main      the run's own wait for a background job that hangs outside its phases ends,
#           and the run says so, naming the last phase that ended
# orphan    what a phase started and left with a new parent (a double fork) is stopped with
#           the phase at its limit, and ended with it when the phase itself ends in time
# priority  the priority of a lowered job and its threads is raised back where the system
#           allows it, and the refusal is told where it does not
# syntax    scripts/test.sh and scripts/background.sh parse
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
source "$top/scripts/background.sh"
work=$(mktemp -d /tmp/pelthorn3-phase-limits.XXXXXX)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAILED: $*" >&2
  exit 1
}
# Whether the process $1 has ended (a zombie that nobody reaps has ended too).
gone() {
  local state
  state=$(ps -o stat= -p "$1" 2>/dev/null | tr -d ' ' || true)
  [ -z "$state" ] || [ "${state:0:1}" = Z ]
}

# A phase that prints numbered lines, starts a child that sleeps (its pid in $work/child)
# and waits for it: what a compiler or a test that hangs looks like from outside.
hanging_phase() {
  local i
  for ((i = 1; i <= 200; i++)); do echo "line $i"; done
  sleep 600 &
  echo $! >"$work/child"
  wait
}
deaf_phase() {
  trap '' TERM  # the child inherits the ignored signal
  sleep 600 &
  echo $! >"$work/child"
  wait
}
quick_phase() { echo "quick phase done"; }
failing_phase() {
  echo "line 1 of a failing phase"
  return 3
}
marking_phase() { touch "$work/third"; }
instant_phase() { return 5; }
long_phase() {
  seq -f "line %.0f" 1 200000
  return 4
}
# Leaves a sleeper behind whose parent has ended (its pid in $work/child), then hangs or ends.
orphaning_phase() {
  (
    sleep 600 &
    echo $! >"$work/child"
  )
  if [ "$1" = hang ]; then sleep 600; fi
}
# A job as scripts/test.sh runs it: each phase, then its "took" line (run it in the
# background: errexit holds in no function whose status a caller tests).
phases_job() {
  set -euo pipefail
  local phase
  for phase in "$@"; do
    run_phase "${phase%_phase}" 30 "$phase"
    echo "phase ${phase%_phase} took 0 s"
  done
}

case ${1:-} in
hung)
  start=$SECONDS
  (
    set -euo pipefail
    run_phase first 30 quick_phase
    run_phase second 2 hanging_phase
    run_phase third 30 marking_phase
  ) </dev/null >"$work/log" 2>&1 &
  status=0
  wait_within $! 60 || status=$?
  took=$((SECONDS - start))
  shown=$(show_background_log "$work/log" "$status")
  echo "$shown"
  [ "$status" -eq 124 ] || fail "the job ended with $status, not 124"
  [ "$took" -le 20 ] || fail "the job took $took s with a limit of 2 s"
  [ -s "$work/child" ] || fail "the hanging phase did not start its child"
  gone "$(cat "$work/child")" || fail "the hanging phase's child still runs"
  [ ! -e "$work/third" ] || fail "the phase after the one that hung ran"
  grep -qx "background phase second did not end within its limit of 2 s, stopped" <<<"$shown" ||
    fail "no notice of the phase that hung"
  [ "$(head -n 1 <<<"$shown")" = "background phase second did not end within its limit of 2 s, stopped" ] ||
    fail "the phase that hung is not named first"
  grep -qx "line 1" <<<"$shown" || fail "the log's first lines are not shown"
  grep -qx "line 200" <<<"$shown" || fail "the log's last lines are not shown"
  ! grep -qx "line 100" <<<"$shown" || fail "the whole log is shown, not its first and last lines"
  ;;
deaf)
  start=$SECONDS
  status=0
  run_phase deaf 2 deaf_phase >"$work/log" || status=$?
  took=$((SECONDS - start))
  [ "$status" -eq 124 ] || fail "the phase ended with $status, not 124"
  [ "$took" -le 25 ] || fail "the phase took $took s with a limit of 2 s"
  gone "$(cat "$work/child")" || fail "the child that ignores TERM still runs"
  ;;
failing)
  status=0
  (
    set -euo pipefail
    run_phase first 30 failing_phase
    run_phase second 30 marking_phase
  ) </dev/null >"$work/log" 2>&1 &
  wait_within $! 60 || status=$?
  shown=$(show_background_log "$work/log" "$status")
  echo "$shown"
  [ "$status" -eq 3 ] || fail "the job ended with $status, not the phase's 3"
  [ ! -e "$work/third" ] || fail "the phase after the failed one ran"
  grep -qx "line 1 of a failing phase" <<<"$shown" || fail "the whole log is not shown"
  grep -qx "background phase first failed with exit status 3" <<<"$shown" || fail "the failed phase is not named"
  ! grep -q "did not end within" <<<"$shown" || fail "a phase that ended in time was reported as hung"
  ;;
instant)
  status=0
  phases_job quick_phase instant_phase marking_phase </dev/null >"$work/log" 2>&1 &
  wait $! || status=$?
  shown=$(show_background_log "$work/log" "$status")
  echo "$shown"
  [ "$status" -eq 5 ] || fail "the job ended with $status, not the phase's 5"
  [ ! -e "$work/third" ] || fail "the phase after the failed one ran"
  [ "$(head -n 1 <<<"$shown")" = "background phase instant failed with exit status 5" ] ||
    fail "the phase that failed at once is not named first"
  ;;
long)
  status=0
  phases_job long_phase </dev/null >"$work/log" 2>&1 &
  wait $! || status=$?
  shown=$(show_background_log "$work/log" "$status")
  echo "$shown"
  [ "$status" -eq 4 ] || fail "the job ended with $status, not the phase's 4"
  [ "$(wc -l <<<"$shown")" -le 100 ] || fail "$(wc -l <<<"$shown") lines shown of a failing phase's long log"
  [ "$(head -n 1 <<<"$shown")" = "background phase long failed with exit status 4" ] || fail "the phase is not named first"
  grep -qx "line 1" <<<"$shown" || fail "the log's first line is not shown"
  grep -qx "line 200000" <<<"$shown" || fail "the log's last lines are not shown"
  grep -q "200001 lines, $(wc -c <"$work/log") bytes" <<<"$shown" || fail "the log's size is not told"
  grep -q "199921 lines left out" <<<"$shown" || fail "the lines left out are not counted"
  ;;
orphan)
  for how in hang end; do
    rm -f "$work/child"
    start=$SECONDS
    status=0
    run_phase orphaning 2 orphaning_phase "$how" >"$work/log" 2>&1 || status=$?
    [ -s "$work/child" ] || fail "the phase did not leave its sleeper ($how)"
    gone "$(cat "$work/child")" || fail "the sleeper a phase left behind still runs after the phase ($how)"
    [ $((SECONDS - start)) -le 20 ] || fail "the phase took $((SECONDS - start)) s with a limit of 2 s ($how)"
    if [ "$how" = hang ]; then
      [ "$status" -eq 124 ] || fail "the hung phase ended with $status, not 124"
    else
      [ "$status" -eq 0 ] || fail "the phase that ended ended with $status, not 0"
    fi
  done
  ;;
main)
  start=$SECONDS
  hanging_phase >"$work/log" 2>&1 &
  status=0
  wait_within $! 2 || status=$?
  [ "$status" -eq 124 ] || fail "the wait ended with $status, not 124"
  [ $((SECONDS - start)) -le 20 ] || fail "the wait took $((SECONDS - start)) s with a limit of 2 s"
  gone "$(cat "$work/child")" || fail "the job's child still runs"
  # A job that hangs between its phases: the run says so, with the last phase that ended.
  (
    phases_job quick_phase
    sleep 600
  ) </dev/null >"$work/log" 2>&1 &
  job=$!
  # The limit is for the hang after the phase: on a loaded machine the phase itself may take
  # longer than the limit to start and end, so its end is waited for first.
  for _ in $(seq 600); do
    grep -q "^phase quick took" "$work/log" && break
    sleep 0.1
  done
  grep -q "^phase quick took" "$work/log" || fail "the quick phase did not end within 60 s"
  status=0
  wait_within "$job" 2 || status=$?
  shown=$(show_background_log "$work/log" "$status")
  echo "$shown"
  [ "$status" -eq 124 ] || fail "the wait ended with $status, not 124"
  [ "$(head -n 1 <<<"$shown")" = \
    "The background checks ran past their time limit outside any phase (the last that ended: phase quick took 0 s)" ] ||
    fail "the hang outside the phases is not told with the last phase that ended"
  # and one that hangs before its first phase, with nothing in its log
  : >"$work/log"
  shown=$(show_background_log "$work/log" 124)
  grep -q "outside any phase (the last that ended: none)" <<<"$shown" ||
    fail "a hang before the first phase is not told"
  ;;
priority)
  # A job as scripts/test.sh starts it: lowered, with a child and a second thread-free
  # process; then raised back to the nice value 0.
  check_raise() {
    local expect=$1 pid status=0 p
    nice -n 10 bash -c 'sleep 600 & sleep 600 & wait' &
    pid=$!
    for ((t = 0; t < 50; t++)); do
      [ "$(ps -o pid= --ppid "$pid" | wc -l)" -eq 2 ] && break
      sleep 0.1
    done
    set_tree_priority "$pid" 0 || status=$?
    if [ "$expect" = raised ]; then
      [ "$status" -eq 0 ] || fail "raising the priority failed for root"
      for p in "$pid" $(ps -o pid= --ppid "$pid"); do
        [ "$(ps -o ni= -p "$p" | tr -d ' ')" = 0 ] || fail "process $p kept nice $(ps -o ni= -p "$p")"
      done
    else
      [ "$status" -eq 1 ] || fail "a refused raise of the priority was not told (status $status)"
    fi
    stop_tree "$pid"
    wait "$pid" 2>/dev/null || true
  }
  if [ "$(id -u)" -eq 0 ]; then
    check_raise raised
    # and as a user who may not raise it
    command -v setpriv >/dev/null || fail "setpriv is needed to check the refusal as root"
    # a copy the user can read wherever the checkout lies
    chmod 755 "$work"
    install -m 644 "$top/scripts/background.sh" "$work/background.sh"
    status=0
    setpriv --reuid=65534 --regid=65534 --clear-groups --inh-caps=-all \
      bash -c "source '$work/background.sh' || exit 90; nice -n 10 sleep 600 & p=\$!;
               sleep 0.2; status=0; set_tree_priority \$p 0 || status=\$?; kill \$p; exit \$status" ||
      status=$?
    [ "$status" -eq 1 ] || fail "an unprivileged user's refused raise was not told (status $status)"
  else
    check_raise refused
  fi
  ;;
syntax)
  bash -n "$top/scripts/test.sh"
  bash -n "$top/scripts/background.sh"
  ;;
*)
  echo "usage: $0 hung|deaf|failing|instant|long|main|orphan|priority|syntax" >&2
  exit 2
  ;;
esac
echo "case ${1} passed"
