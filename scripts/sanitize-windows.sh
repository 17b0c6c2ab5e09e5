#!/usr/bin/env bash
# Builds the window code and the window test programs with AddressSanitizer and
# UndefinedBehaviorSanitizer (clang, the vptr check on, every report fatal) in
# build-asan-gui/ (with gcc: build-asan-gui-gcc/) and runs the window tests on a pool of
# virtual X servers, as
# scripts/test.sh runs them (up to eight tests of a suite per run of a program). The first
# report stops its run and fails the script; ctest names the group, its log the test.
# Not part of scripts/test.sh (CI): the build alone takes longer than CI's whole run.
#   SANITIZE_JOBS     compile jobs and X servers (default: half the cores, at least 2)
#   SANITIZE_TESTS    a ctest -R pattern to run some of the window tests only
#   SANITIZE_COMPILER clang (default) or gcc: the two instrument differently, and each has
#                     found what the other did not; run both before a release
#   SANITIZE_BUILD_ONLY=1 builds and runs nothing
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/displays.sh

start=$SECONDS
cores=$(nproc)
jobs=${SANITIZE_JOBS:-$(( cores / 2 > 2 ? cores / 2 : 2 ))}

# clang: its vptr check finds a member reached through a pointer to the wrong object (a
# window destroyed or taken through the wrong cast), which gcc's does less reliably. gcc's
# instruments some code differently, and wrongly: gcc 12 checks the object of a call
# through a member-function pointer with a copy of `this` that it makes in the call's
# virtual branch only, so that a non-virtual target is checked (and, for a member object,
# reached) through whatever the register held. SANITIZE_COMPILER=gcc runs that build.
compiler=${SANITIZE_COMPILER:-clang}
case $compiler in
  clang) dir=build-asan-gui; cc=clang; cxx=clang++ ;;
  gcc) dir=build-asan-gui-gcc; cc=gcc; cxx=g++ ;;
  *) echo "SANITIZE_COMPILER is clang or gcc, not '$compiler'" >&2; exit 2 ;;
esac
if [ "$compiler" = clang ] && ! command -v clang++ >/dev/null; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends clang libclang-rt-14-dev llvm
fi
if [ ! -f "$dir/build.ninja" ]; then
  CC=$cc CXX=$cxx cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPT_SANITIZE=ON -DPT_BENCH=OFF -DPT_WERROR=ON
fi
targets=$(ninja -C "$dir" -t targets all | sed -n 's/^\(test_[a-z]*_gui\): .*/\1/p' | sort -u)
# shellcheck disable=SC2086
nice cmake --build "$dir" -j"$jobs" --target $targets
echo "sanitized build took $((SECONDS - start)) s"
if [ -n "${SANITIZE_BUILD_ONLY:-}" ]; then exit 0; fi

# The whole heap is kept for a while after it is freed (a large quarantine), so that a
# window used after its deletion is named as such, with the stacks of both. The toolkit,
# the GL driver and the fonts keep memory for the life of the process on purpose: the leak
# check stays off here (the logic tests run it, scripts/test.sh).
export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:abort_on_error=1:detect_leaks=0:quarantine_size_mb=256}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
run_start=$SECONDS
display_pids=()
trap stop_displays EXIT
start_displays "$jobs"
status=0
DISPLAY=":${display_ids[0]}" LP_NUM_THREADS=1 ctest --test-dir "$dir" --output-on-failure -L gui \
  -j"$jobs" --resource-spec-file "$display_pool/resources.json" ${SANITIZE_TESTS:+-R "$SANITIZE_TESTS"} ||
  status=$?
echo "sanitized window tests took $((SECONDS - run_start)) s, all of the script $((SECONDS - start)) s"
exit $status
