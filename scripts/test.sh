#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, compiles each source and header
# alone, and runs the whole test suite (the window tests on a pool of virtual X servers),
# the logic tests once more in a shuffled order, then the logic
# tests once more with AddressSanitizer and UndefinedBehaviorSanitizer, the threaded logic
# tests with ThreadSanitizer, and every fuzz target for a few seconds.
# Each phase prints its time and the processor time it took on all cores
# ("phase <name> took <n> s, <c> processor s").
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/background.sh
source scripts/displays.sh

# Sets cpu to the processor seconds this shell and the children it has waited for have
# taken so far. bash's times runs in this shell and writes to the file $1: run in a command
# substitution it would count only the new shell, which has waited for nobody.
cpu_now() {
  times >"$1"
  cpu=$(awk '{ for (i = 1; i <= 2; i++) { split($i, t, /[ms]/); s += t[1] * 60 + t[2] } }
             END { printf "%d", s }' "$1")
}
cpu_file=$(mktemp /tmp/pelthorn3-times.XXXXXX)
run_start=$SECONDS
phase_start=$SECONDS
cpu_now "$cpu_file"
phase_cpu=$cpu
phase_done() {
  local cpu
  cpu_now "$cpu_file"
  echo "phase $1 took $((SECONDS - phase_start)) s, $((cpu - phase_cpu)) processor s${2:-}"
  phase_start=$SECONDS
  phase_cpu=$cpu
}

# Every build of this script fails on a compiler warning, so a new one fails CI.
# Every target (the tests and benchmarks too) is built below, whatever BUILD_TARGETS the
# caller has set.
# clang compiles the sources alone (below) and builds the sanitizer and fuzz build.
# The build keeps line tables only (-g1): a failing test or a crash still shows files and
# lines, and the build takes a fifth less time.
BUILD_TARGETS="" SETUP_CONFIGURE_ONLY=1 SETUP_MORE_PACKAGES="clang libclang-rt-14-dev llvm" \
  bash scripts/setup.sh -DPT_WERROR=ON "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
jobs=$(nproc)

# The checks that need neither the program's build nor a display run in the background, one
# after another, at a lower priority, from the start of the main build to the end of the
# shuffled tests: the main build leaves cores idle while it links, and the window and logic
# suite and the shuffled tests spend much of their time waiting for their X servers, events,
# POV-Ray and worker threads; the compilers take the cores they leave. Once the shuffled
# tests end they go back to the script's own priority (see below).
# 1. Each source, and each header no source includes first, compiled alone (-fsyntax-only)
#    by clang, which checks the syntax in less time than gcc: without the batches and the
#    precompiled header a file must include what it uses. The program's build (gcc) has
#    compiled every file already, so both compilers see each one. build-alone/ is only
#    configured, never built.
# 2. One clang build with AddressSanitizer, UndefinedBehaviorSanitizer and the fuzzer's
#    coverage hooks (build-fuzz/): the fuzz targets and the logic tests under the sanitizers.
# 3. The gcc build with ThreadSanitizer (build-tsan/) of the threaded logic tests.
# Their report follows the shuffled tests, and a failure among them fails the run there.
# Each phase runs in a process group of its own and has a time limit: one still running at
# its limit is stopped with all it started, the later phases are skipped, and the run fails
# at the report, naming the phase (and one that failed, with its status), with the first
# and last lines of the log and its size. On a machine of two cores the phases took
# about 1000 s, 160 s and 55 s at the lower priority, beside the main build and the window
# tests; the limits leave room for a cold compiler cache and a busy machine, and a phase
# that hangs still ends the run well within the CI's 90 minutes.
limit_alone=2700
limit_sanitizer=1500
limit_tsan=900
alone_phase() {
  if [ -f build-alone/CMakeCache.txt ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang' build-alone/CMakeCache.txt; then
    rm -rf build-alone  # configured for gcc by an earlier version of this script
  fi
  CC=clang CXX=clang++ cmake -S . -B build-alone -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPT_UNITY=OFF -DPT_PCH=OFF -DPT_WERROR=ON >/dev/null
  python3 scripts/compile_alone.py build-alone --jobs "$jobs"
}
sanitizer_phase() {
  FUZZ_BUILD_ONLY=1 FUZZ_BUILD_TESTS=1 FUZZ_CMAKE_ARGS=-DPT_WERROR=ON bash scripts/fuzz.sh
}
tsan_phase() {
  if [ ! -f build-tsan/build.ninja ]; then
    cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DPT_TSAN=ON -DPT_PURE_ONLY=ON -DPT_BENCH=OFF -DPT_WERROR=ON
  else
    cmake -S . -B build-tsan -DPT_WERROR=ON >/dev/null
  fi
  cmake --build build-tsan --target test_common test_data test_view test_filters test_scene
}
background_checks() {
  set -euo pipefail
  renice -n 10 -p "$BASHPID" >/dev/null
  export CMAKE_BUILD_PARALLEL_LEVEL=$jobs
  local t=$SECONDS times_file c0 cpu
  times_file=$(mktemp /tmp/pelthorn3-times.XXXXXX)
  cpu_now "$times_file"
  c0=$cpu
  run_phase compile-alone "$limit_alone" alone_phase
  cpu_now "$times_file"
  echo "phase compile-alone took $((SECONDS - t)) s, $((cpu - c0)) processor s (background)"
  t=$SECONDS
  c0=$cpu
  run_phase "sanitizer and fuzz build" "$limit_sanitizer" sanitizer_phase
  cpu_now "$times_file"
  echo "phase sanitizer and fuzz build took $((SECONDS - t)) s, $((cpu - c0)) processor s (background)"
  t=$SECONDS
  c0=$cpu
  run_phase "thread sanitizer build" "$limit_tsan" tsan_phase
  cpu_now "$times_file"
  echo "phase thread sanitizer build took $((SECONDS - t)) s, $((cpu - c0)) processor s (background)"
  rm -f "$times_file"
}
background_log=$(mktemp /tmp/pelthorn3-background.XXXXXX)
( background_checks ) </dev/null >"$background_log" 2>&1 &
background_pid=$!
background_start=$SECONDS

# A failed phase of the run ends the background checks (stop_tree: scripts/background.sh).
stop_background() {
  if [ -n "${background_pid:-}" ]; then
    stop_tree "$background_pid"
    wait "$background_pid" 2>/dev/null || true
    background_pid=""
  fi
  rm -f "$background_log" "$cpu_file"
}
trap stop_background EXIT

cmake --build build
phase_done "main build"

# A pool of virtual X servers, one run of a window test program (up to eight tests of a
# suite, tests/CMakeLists.txt) on each at a time: a window test spends
# much of its time waiting for its X server, for events and for POV-Ray, so two on two cores
# take about half the time of one after another. PT_TEST_DISPLAYS sets the pool's size
# (default: the number of cores, at least 2).
displays=${PT_TEST_DISPLAYS:-$(( jobs > 2 ? jobs : 2 ))}
display_pids=()
trap 'stop_displays; stop_background' EXIT
start_displays "$displays"

# The GL driver (Mesa's llvmpipe) draws on one thread per core unless told otherwise: with a
# window test on every core already, its threads only wait for each other. On one thread
# each, the window tests took a fifth less processor time on two cores.
DISPLAY=":${display_ids[0]}" LP_NUM_THREADS=${LP_NUM_THREADS:-1} ctest --test-dir build --output-on-failure -j"$jobs" \
  --resource-spec-file "$display_pool/resources.json"
stop_displays
phase_done "window and logic suite"

# Each logic test program once more with its tests in a shuffled order, so a test that
# leans on what an earlier one left behind fails here. The seed is printed;
# PT_SHUFFLE_SEED=<seed> repeats that order.
bash scripts/shuffled.sh build "${PT_SHUFFLE_SEED:-0}"
phase_done "shuffled tests"

# The background checks' report: a file that does not compile alone, or a sanitizer build
# that fails, fails the run here.
# From here on nothing else of the run wants the cores: the background checks and the
# compilers they run go back to this script's priority, so a machine busy with other work
# does not leave them a sliver of it. A priority belongs to each thread, and the alone-check
# starts its compilers from worker threads, so every thread is set. Only root (or a user
# the system allows) may raise a priority: anyone else is told, and the checks finish at
# the lower one.
own_nice=$(ps -o ni= -p $$ | tr -d ' ')
if ! set_tree_priority "$background_pid" "$own_nice"; then
  echo "The background checks stay at their lower priority (nice 10): this user may not raise it back to $own_nice"
fi
# The phases keep their own limits; this wait holds the run no longer than all of them
# from the start of the checks (and a minute more), should the job hang between phases.
background_status=0
wait_within "$background_pid" \
  $((limit_alone + limit_sanitizer + limit_tsan + 60 - (SECONDS - background_start))) ||
  background_status=$?
background_pid=""
show_background_log "$background_log" "$background_status"
if [ "$background_status" -ne 0 ]; then
  echo "The background checks failed (exit $background_status)" >&2
  exit 1
fi
phase_done "rest of the background checks" " (the background phases' processor time included)"

# Each fuzz target runs briefly from its corpus (an input that crashes again fails the
# run), then the logic tests run once more under the sanitizers (build-fuzz/, built and
# configured with warnings as errors above).
FUZZ_JOBS=$jobs FUZZ_TARGETS="${PT_FUZZ_TARGETS:-}" FUZZ_BUILD_TESTS=1 \
  bash scripts/fuzz.sh "${PT_FUZZ_SECONDS:-10}"
phase_done "fuzzing"
# Under the sanitizers each test program runs whole, its tests shuffled, as in the shuffled
# run above: a sanitizer's start and its leak check at the exit cost more than most tests,
# so once per program instead of once per test. A report names the test it stopped in.
# The out-of-memory tests ask for more than any allocator can give: the sanitizer hands
# back null for them, as the system allocator does, instead of ending the run.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1 \
  bash scripts/shuffled.sh build-fuzz "${PT_SHUFFLE_SEED:-0}"
phase_done "address sanitizer tests"

# The tests of the worker threads (tests/CMakeLists.txt lists them: the ThreadSanitizer
# build, build-tsan/, holds only those) under ThreadSanitizer, each program whole as above.
# Its suppressions name third-party code only, never ours. An allocation too large to be
# had returns null, as it does outside the sanitizer, so the tests of the out-of-memory
# paths run here too.
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 allocator_may_return_null=1 suppressions=$PWD/scripts/tsan.supp" \
  bash scripts/shuffled.sh build-tsan "${PT_SHUFFLE_SEED:-0}"
phase_done "thread sanitizer tests"
echo "all phases took $((SECONDS - run_start)) s"
