#!/usr/bin/env bash
# Release build with g++, then every unit and end-to-end test through ctest.
# The output of each step is in its log under build/default, shown on failure.
set -euo pipefail
cd "$(dirname "$0")/.."
. .ci/lib.sh
need_packages cmake g++ make libgtest-dev libfast-float-dev python3

started=$SECONDS
say "configuring and building build/default: the tool and the tests (about 40 s on 2 cores; log in build/default/build.log)"
mkdir -p build/default
quiet build/default/configure.log cmake --preset default
quiet build/default/build.log cmake --build --preset default "$(jobs_flag)"
echo "build-test: build in $((SECONDS - started)) s"

started=$SECONDS
say "running the unit and end-to-end tests (about 10 s; log in build/default/ctest.log)"
status=0
quiet build/default/ctest.log ctest --preset default "$(jobs_flag)" || status=$?
record_ctest build/default
echo "build-test: tests in $((SECONDS - started)) s"
exit $status
