#!/usr/bin/env bash
# Builds the benchmarks and runs each once, briefly, so they cannot rot.
# The figures printed here mean nothing: the whole-tool comparison is
# bench/compare.sh, run by hand (it takes minutes and gigabytes).
set -euo pipefail
cd "$(dirname "$0")/.."
. .ci/lib.sh
need_packages cmake g++ make libfast-float-dev libbenchmark-dev

started=$SECONDS
say "building the benchmarks in build/bench (about 10 s on 2 cores; log in build/bench/build.log)"
mkdir -p build/bench
quiet build/bench/configure.log cmake --preset bench
quiet build/bench/build.log cmake --build --preset bench "$(jobs_flag)"
echo "bench-smoke: build in $((SECONDS - started)) s"

started=$SECONDS
say "running each benchmark once, briefly (about 15 s; logs in build/bench/*.log)"
warned=0
for bench in build/bench/bench/cardset_bench_*; do
  [ -x "$bench" ] || continue
  log=build/bench/$(basename "$bench").log
  # The slow one-step walk at probability 0 runs its small shape only.
  status=0
  quiet "$log" "$bench" --benchmark_min_time=0.01 --benchmark_filter='-one_step_walk/p_0/10000' || status=$?
  record_check "$bench" "$status"
  [ "$status" -eq 0 ] || exit "$status"
  echo "bench-smoke: $(basename "$bench") ran"
  grep -q 'Library was built as DEBUG' "$log" && warned=1
done
if [ "$warned" -eq 1 ]; then
  # Said once here rather than by every benchmark: Debian's libbenchmark was
  # itself built without NDEBUG, and says so; our code is a Release build.
  echo "bench-smoke: the benchmarks' '***WARNING*** Library was built as DEBUG' is about Debian's" \
    "Google Benchmark library itself, not our Release build; figures here are not measurements anyway"
fi
# The write baseline: three lines in, three CR LF lines out.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
printf 'a\nb\nc\n' >"$scratch/deck.txt"
build/bench/bench/cardset_write_baseline "$scratch/deck.txt" "$scratch/out.qzt" 3
[ "$(cat "$scratch/out.qzt")" = "$(printf 'a\r\nb\r\nc\r')" ]
record_check cardset_write_baseline 0
echo "bench-smoke: runs in $((SECONDS - started)) s"
