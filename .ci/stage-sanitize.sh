#!/usr/bin/env bash
# The whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer
# (clang, build/sanitize): every unit test, the fault-injection loops and the
# end-to-end runs of the instrumented tool. Then a short memcheck run of the
# plain tool on the English example and on a failing run.
set -euo pipefail
cd "$(dirname "$0")/.."
. .ci/lib.sh
need_packages cmake make clang libclang-rt-14-dev libgtest-dev libfast-float-dev python3 valgrind g++

started=$SECONDS
say "building build/sanitize with clang, ASan and UBSan (about 45 s on 2 cores; log in build/sanitize/build.log)"
mkdir -p build/sanitize
quiet build/sanitize/configure.log cmake --preset sanitize
quiet build/sanitize/build.log cmake --build --preset sanitize "$(jobs_flag)"
echo "sanitize: build in $((SECONDS - started)) s"

started=$SECONDS
say "running every test on the instrumented build (about 15 s; log in build/sanitize/ctest.log)"
status=0
quiet build/sanitize/ctest.log ctest --preset sanitize "$(jobs_flag)" || status=$?
record_ctest build/sanitize
[ "$status" -eq 0 ] || exit "$status"
echo "sanitize: tests in $((SECONDS - started)) s"

# memcheck needs an uninstrumented tool: the release build of the build-test
# stage when it is there, else the tool alone in build/reliability.
started=$SECONDS
plain=build/default/src/cardset
if [ ! -x "$plain" ]; then
  say "building the plain tool in build/reliability for memcheck (about 20 s)"
  mkdir -p build/reliability
  quiet build/reliability/configure.log \
    cmake -S . -B build/reliability -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCARDSET_BUILD_TESTS=OFF
  quiet build/reliability/build.log cmake --build build/reliability --target cardset "$(jobs_flag)"
  plain=build/reliability/src/cardset
fi
plain=$(realpath "$plain")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# memcheck_run NAME EXPECTED_STATUS: runs the tool under memcheck in $scratch/NAME.
memcheck_run() {
  local status=0
  (cd "$scratch/$1" &&
    valgrind -q --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite,indirect \
      "$plain" >stdout.txt 2>stderr.txt) || status=$?
  if [ "$status" -ne "$2" ] || [ -s "$scratch/$1/stderr.txt" ]; then
    cat "$scratch/$1/stderr.txt"
    echo "sanitize: memcheck run '$1' ended with status $status (expected $2)"
    record_check "memcheck $1" 1
    return 1
  fi
  record_check "memcheck $1" 0
}
mkdir "$scratch/example" "$scratch/failing"
cp examples/english/* "$scratch/example/"
cp examples/english/* "$scratch/failing/"
mkdir "$scratch/failing/cardset_3.qzt"
say "running the plain tool under valgrind memcheck (about 5 s)"
memcheck_run example 0
memcheck_run failing 1
echo "sanitize: memcheck of $plain in $((SECONDS - started)) s"
