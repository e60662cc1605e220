# Shared by the check stages: installs missing Debian packages, counts what
# each stage checked, and times stages.
# shellcheck shell=bash

apt_updated=0
# need_packages PKG...: installs those of the named Debian packages that are
# missing (as root; otherwise it names them and fails). With
# CARDSET_LIST_PACKAGES=1 it only prints the names and ends the script, which
# is how scripts/install-dependencies learns every stage's packages.
need_packages() {
  if [ "${CARDSET_LIST_PACKAGES:-0}" = 1 ]; then
    printf '%s\n' "$@"
    exit 0
  fi
  local missing=()
  local pkg
  for pkg in "$@"; do
    package_installed "$pkg" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "missing packages: ${missing[*]} (install them as root: scripts/install-dependencies)" >&2
    return 1
  fi
  local log
  log=$(mktemp)
  say "installing Debian packages: ${missing[*]} (from seconds to a few minutes; wine is the largest)"
  if [ "$apt_updated" -eq 0 ]; then
    quiet "$log" apt-get update -q || return 1
    apt_updated=1
  fi
  quiet "$log" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q --no-install-recommends "${missing[@]}" || return 1
  rm -f "$log"
}

# What building the page needs: clang-19 for wasm32-wasi with its C and C++
# libraries, fast_float's headers, and GoogleTest's sources for the module's
# unit tests (node comes with the machine). The web stage and scripts/page
# both ask for these.
web_build_packages=(cmake make libgtest-dev libfast-float-dev python3 clang-19 lld-19 wasi-libc
                    libc++-19-dev-wasm32 libc++abi-19-dev-wasm32 libclang-rt-19-dev-wasm32)

# package_installed PKG: whether dpkg has the package installed. Installed
# with its triggers still to run (man-db's, say) counts: the files are there.
package_installed() {
  case $(dpkg-query -W -f='${db:Status-Want} ${db:Status-Status}' "$1" 2>/dev/null) in
    "install installed" | "install triggers-pending" | "install triggers-awaited" | \
      "hold installed" | "hold triggers-pending" | "hold triggers-awaited") return 0 ;;
    *) return 1 ;;
  esac
}

# What a stage checked goes to the file in CARDSET_STAGE_RESULTS (set by
# stage below; without it nothing is kept), one line each:
#   count RUN PASSED FAILED SKIPPED
#   skip N WHAT: REASON
record_line() {
  [ -n "${CARDSET_STAGE_RESULTS:-}" ] && echo "$*" >>"$CARDSET_STAGE_RESULTS"
  return 0
}
# record_check NAME STATUS: one check of the stage, passed when STATUS is 0.
record_check() {
  if [ "$2" -eq 0 ]; then record_line count 1 1 0 0; else record_line count 1 0 1 0; fi
}
# record_skip NAME REASON: one check that was not run, and why.
record_skip() {
  record_line count 1 0 0 1
  record_line skip 1 "$1: $2"
}
# record_ctest BUILD_DIR: the unit and end-to-end test counts of the last
# ctest run in BUILD_DIR, read from its log (ctest counts a test file whose
# tests were all skipped as passed; the log has the real counts).
record_ctest() {
  local log=$1/Testing/Temporary/LastTest.log
  # A log older than the stage is an earlier run's: ctest did not get to run.
  if [ ! -f "$log" ] || { [ -n "${CARDSET_STAGE_STARTED:-}" ] && [ ! "$log" -nt "$CARDSET_STAGE_STARTED" ]; }; then
    echo "no ctest log of this run in $1"
    record_check ctest 1
    return 0
  fi
  python3 .ci/test_counts.py ctest "$log"
}
# record_unittest NAME LOG: the counts of a unittest run whose output is in LOG.
record_unittest() {
  python3 .ci/test_counts.py unittest "$2" "$1"
}

# say TEXT: a progress line before a step, so silence has a reason; the
# heartbeat of quiet names the step by this text (up to its first " (").
say() {
  step_text=$*
  echo "    ... $*"
}

# heartbeat_start / heartbeat_stop: between them, every CARDSET_HEARTBEAT
# (30) seconds, a line tells that the step is alive: the step named by the
# last say and the time so far. The step itself runs in the foreground, so
# Ctrl-C stops it; the heartbeat ends with the script in any case.
heartbeat_start() {
  local text=${step_text:-working} every=${CARDSET_HEARTBEAT:-30} script=$$
  text=${text%% (*}
  (
    started=$(date +%s)
    timer=
    trap 'kill $timer 2>/dev/null; exit 0' TERM
    while kill -0 "$script" 2>/dev/null; do
      sleep "$every" &
      timer=$!
      wait "$timer"
      kill -0 "$script" 2>/dev/null && echo "    ... $text: $(($(date +%s) - started)) s so far"
    done
  ) &
  heartbeat_pid=$!
}
heartbeat_stop() {
  kill "$heartbeat_pid" 2>/dev/null || true
  wait "$heartbeat_pid" 2>/dev/null || true
}

# quiet LOG COMMAND...: runs a step with its output in LOG, shown only when it
# fails, with the heartbeat above while it runs.
quiet() {
  local log=$1
  shift
  local status=0 heartbeat
  heartbeat_start
  heartbeat=$heartbeat_pid
  "$@" >"$log" 2>&1 || status=$?
  heartbeat_pid=$heartbeat
  heartbeat_stop
  if [ "$status" -ne 0 ]; then
    cat "$log"
    echo "failed with status $status: $* (output above, kept in $log)" >&2
    return "$status"
  fi
}

# stage NAME COMMAND...: runs one stage, then prints its closing line: the
# result, the time, and how many checks ran, passed, failed and were skipped,
# with the skip reasons above it. The line also goes to CARDSET_SUMMARY.
stage() {
  local name=$1
  shift
  local started=$SECONDS
  echo "==> $name"
  CARDSET_STAGE_RESULTS=$(mktemp)
  # Dated a second back, since file times are coarser than the steps here.
  CARDSET_STAGE_STARTED=$(mktemp)
  touch -d "@$(($(date +%s) - 1))" "$CARDSET_STAGE_STARTED"
  export CARDSET_STAGE_RESULTS CARDSET_STAGE_STARTED
  "$@"
  local status=$?
  local run passed failed skipped
  read -r run passed failed skipped < <(awk '$1 == "count" { r += $2; p += $3; f += $4; s += $5 }
    END { printf "%d %d %d %d\n", r, p, f, s }' "$CARDSET_STAGE_RESULTS")
  # A stage that fails without naming a failed check still counts one, and a
  # failed check fails the stage.
  if [ $status -ne 0 ] && [ "$failed" -eq 0 ]; then
    run=$((run + 1))
    failed=1
  fi
  [ "$failed" -eq 0 ] || [ $status -ne 0 ] || status=1
  awk '$1 == "skip" { n = $2; $1 = ""; $2 = ""; sub(/^ +/, "")
                     if (!($0 in total)) order[++kinds] = $0; total[$0] += n }
       END { for (i = 1; i <= kinds; i++) printf "    skipped %d: %s\n", total[order[i]], order[i] }' \
    "$CARDSET_STAGE_RESULTS"
  # The skip reasons, kept for the final table of scripts/check.
  [ -n "${CARDSET_SKIPS:-}" ] &&
    awk -v stage="$name" '$1 == "skip" { $1 = stage; print }' "$CARDSET_STAGE_RESULTS" >>"$CARDSET_SKIPS"
  rm -f "$CARDSET_STAGE_RESULTS" "$CARDSET_STAGE_STARTED"
  unset CARDSET_STAGE_RESULTS CARDSET_STAGE_STARTED
  local result elapsed=$((SECONDS - started))
  result=$([ $status -eq 0 ] && echo ok || echo FAILED)
  echo "<== $name: $result in $elapsed s: $run run, $passed passed, $failed failed, $skipped skipped"
  [ -n "${CARDSET_SUMMARY:-}" ] &&
    echo "$name $result $elapsed $run $passed $failed $skipped" >>"$CARDSET_SUMMARY"
  return $status
}

jobs_flag() { echo "-j$(nproc 2>/dev/null || echo 2)"; }

# native_reference: sets reference_entry to the native fixed-tick entry that
# the cross-builds are compared with byte for byte: the build-test stage's
# when it is newer than every source, else one built in build/native-reference
# (its output in build/native-reference.log, shown on failure).
native_reference() {
  reference_entry=$PWD/build/default/tests/cardset_fixed_tick
  if [ -x "$reference_entry" ] &&
    [ -z "$(find src include tests/support CMakeLists.txt -newer "$reference_entry" -print -quit)" ]; then
    return 0
  fi
  reference_entry=$PWD/build/native-reference/tests/cardset_fixed_tick
  say "native build for the byte comparison in build/native-reference (about 30 s on 2 cores; log in build/native-reference.log)"
  local started=$SECONDS
  mkdir -p build
  quiet build/native-reference.log bash -c \
    'cmake -S . -B build/native-reference -DCMAKE_BUILD_TYPE=Release &&
     cmake --build build/native-reference --target cardset_fixed_tick "$1"' - "$(jobs_flag)" || return 1
  echo "native build for the byte comparison in $((SECONDS - started)) s"
}
