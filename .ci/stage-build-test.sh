#!/usr/bin/env bash
# Release build with g++, then every unit and end-to-end test through ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
. .ci/lib.sh
need_packages cmake g++ make libgtest-dev python3
say "configuring and building build/default: the tool and the tests (about 90 s on 2 cores)"
cmake --preset default >/dev/null
cmake --build --preset default "$(jobs_flag)"
say "running the unit and end-to-end tests"
status=0
ctest --preset default "$(jobs_flag)" || status=$?
record_ctest build/default
exit $status
