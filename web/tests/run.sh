#!/bin/sh
# The page's tests: node's own tests of its modules, then the browser tests
# against build/web (built by `cmake --build --preset web`), compared with the
# native cardset_fixed_tick that CARDSET_FIXED_TICK names.
set -eu
web_dir=$(cd "$(dirname "$0")/.." && pwd)
cd "$web_dir"
if [ -z "${CARDSET_FIXED_TICK:-}" ]; then
  echo "run.sh: set CARDSET_FIXED_TICK to the native cardset_fixed_tick" >&2
  exit 2
fi
if [ ! -d node_modules/playwright-core ]; then
  echo "run.sh: run 'npm ci' in web/ first" >&2
  exit 2
fi
# node's own reporter: readable lines at a terminal, TAP in a log.
exec node --test --test-concurrency=1 tests/
