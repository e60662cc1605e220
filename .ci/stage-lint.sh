#!/usr/bin/env bash
# Formatting of every C++ file (clang-format, .clang-format) and static
# analysis of the core and the tool (clang-tidy, .clang-tidy), with the compile
# database of a clang configuration in build/lint. Fails on any finding.
set -uo pipefail
cd "$(dirname "$0")/.."
. .ci/lib.sh
need_packages cmake make g++ clang clang-format clang-tidy libfast-float-dev python3 || exit 1

failed=0

started=$SECONDS
mapfile -t cpp_files < <(find src tests bench fuzz examples \
  -path fuzz/corpus-work -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print 2>/dev/null | sort)
if ! clang-format --dry-run --Werror "${cpp_files[@]}"; then
  echo "lint: files above differ from .clang-format (run clang-format -i on them)"
  record_check clang-format 1
  failed=1
else
  record_check clang-format 0
fi
echo "lint: clang-format checked ${#cpp_files[@]} files in $((SECONDS - started)) s"

# Includes run one way: run -> deal -> deck -> platform and shared, never up;
# dealing does no I/O, so deal/ includes nothing of the platform; and the
# product never includes a test double.
layer_faults=$(grep -rnE '^#include "(run|deal|deck|platform|support)/' src |
  awk -F: '{ split($1, from, "/"); match($3, /"[a-z]+\//); to = substr($3, RSTART + 1, RLENGTH - 2)
             rank["shared"] = 0; rank["platform"] = 0; rank["deck"] = 1; rank["deal"] = 2; rank["run"] = 3
             if (to == "support" || (from[2] == "deal" && to == "platform") ||
                 (to != from[2] && rank[to] >= rank[from[2]])) print }')
if [ -n "$layer_faults" ]; then
  echo "$layer_faults"
  echo "lint: the includes above run up a layer (run -> deal -> deck -> platform, shared), reach the platform from deal/, or reach a test double"
  record_check "include layers" 1
  failed=1
else
  record_check "include layers" 0
fi

started=$SECONDS
if ! cmake -S . -B build/lint -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
     -DCARDSET_BUILD_TESTS=OFF >/dev/null; then
  echo "lint: configuring build/lint failed"
  exit 1
fi
# The sources of src/ that this configuration compiles (not the other platform's).
mapfile -t tidy_files < <(python3 - <<'EOF'
import json, os
root = os.path.realpath("src") + os.sep
for entry in json.load(open("build/lint/compile_commands.json")):
    path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    if path.startswith(root):
        print(path)
EOF
)
if [ ${#tidy_files[@]} -eq 0 ]; then
  echo "lint: no source of src/ in build/lint/compile_commands.json"
  exit 1
fi
tidy_log=build/lint/clang-tidy.log
say "clang-tidy on ${#tidy_files[@]} files (about 40 s on 2 cores; log in $tidy_log)"
tidy_status=0
heartbeat_start
printf '%s\n' "${tidy_files[@]}" |
  xargs -P "$(nproc 2>/dev/null || echo 2)" -n 1 clang-tidy -p build/lint --quiet \
    >"$tidy_log" 2>/dev/null || tidy_status=$?
heartbeat_stop
if [ "$tidy_status" -ne 0 ]; then
  grep -E '^/.*: (warning|error): ' "$tidy_log" | sort -u
  echo "lint: clang-tidy findings above (full output in $tidy_log)"
  record_check clang-tidy 1
  failed=1
else
  record_check clang-tidy 0
fi
echo "lint: clang-tidy checked ${#tidy_files[@]} files in $((SECONDS - started)) s"

exit $failed
