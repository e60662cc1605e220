#!/usr/bin/env bash
# The page: the core built as WebAssembly (clang-19, wasm32-wasi), with
# WebAssembly's SIMD and without, with its unit tests under node's WASI, the
# page and its single file, the JavaScript package, the core's and the
# package's node tests against the native build, and the page's tests in
# Debian's Chromium and Firefox ESR (served from 127.0.0.1 and opened from
# file://), byte for byte against the native build.
set -euo pipefail
cd "$(dirname "$0")/.."
. .ci/lib.sh
need_packages "${web_build_packages[@]}" g++ chromium firefox-esr fonts-ipafont-gothic
# node and npm come with the machine; Debian's nodejs only where they do not.
command -v node >/dev/null && command -v npm >/dev/null || need_packages nodejs npm

started=$SECONDS
say "WebAssembly build and its unit tests in build/web (about 60 s on 2 cores; logs in build/web/*.log)"
mkdir -p build/web
quiet build/web/configure.log cmake --preset web
quiet build/web/build.log cmake --build --preset web-tests "$(jobs_flag)"
status=0
quiet build/web/ctest.log ctest --preset web || status=$?
record_ctest build/web
[ "$status" -eq 0 ] || exit "$status"
wasm_bytes=$(stat -c %s build/web/cardset.wasm)
echo "web: module of $wasm_bytes bytes, unit tests passed under node, in $((SECONDS - started)) s"

native_reference

started=$SECONDS
say "the page's packages (npm ci in web/; playwright-core, puppeteer-core and axe-core, no browser download)"
quiet build/web/npm.log bash -c 'cd web && npm ci --no-audit --no-fund'
say "core, page and browser tests (about 2 minutes; log in build/web/tests.log)"
status=0
CARDSET_FIXED_TICK=$reference_entry quiet build/web/tests.log web/tests/run.sh || status=$?
# node's summary lines, "# tests N" and the like ("ℹ tests N" at a terminal).
read -r run passed failed skipped < <(awk '
  NF == 3 && $3 ~ /^[0-9]+$/ { if ($2 == "tests") r = $3; if ($2 == "pass") p = $3
                               if ($2 == "fail") f = $3; if ($2 == "skipped") s = $3 }
  END { printf "%d %d %d %d\n", r, p, f, s }' build/web/tests.log)
if [ "$run" -eq 0 ]; then
  echo "web: no test summary in build/web/tests.log"
  record_check node-tests 1
  exit 1
fi
record_line count "$run" "$passed" "$failed" "$skipped"
[ "$status" -eq 0 ] || exit "$status"
echo "web: $passed of $run node and browser tests passed in $((SECONDS - started)) s;" \
  "screenshots in build/web/screenshots/"

say "the page's speed in Chromium and in Firefox ESR (bench/web_page_steps.mjs; printed, not judged)"
seq 1 1000000 >build/web/seq-1000000.txt
for engine in chromium firefox; do
  node bench/web_page_steps.mjs build/web/seq-1000000.txt 0.001 "$engine" ||
    { echo "web: the page's speed benchmark failed in $engine"; record_check "speed benchmark ($engine)" 1; exit 1; }
done
record_check "speed benchmark" 0

say "the page's archive (cpack --preset web)"
quiet build/web/cpack.log cpack --preset web
archive=build/web/cardset-$(sed -n 's/^project(cardset VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)-web.zip
status=0
# Prints what the archive holds; fails unless its page is the one just built.
listing=$(python3 - "$archive" <<'PY'
import sys, zipfile
archive = zipfile.ZipFile(sys.argv[1])
top = sys.argv[1].rsplit("/", 1)[-1][: -len(".zip")]
assert archive.read(top + "/cardset.html") == open("build/web/cardset.html", "rb").read()
english = archive.read(top + "/README.txt")
japanese = archive.read(top + "/README.ja.txt")
# Each read-me names the other; the Japanese one as Notepad opens it: the
# UTF-8 mark, CR LF only, and Japanese text.
assert b"README.ja.txt" in english and b"README.txt" in japanese
assert japanese.startswith(b"\xef\xbb\xbf"), "README.ja.txt lacks the UTF-8 mark"
assert b"\r\n" in japanese and b"\n" not in japanese.replace(b"\r\n", b"") and b"\r" not in japanese.replace(b"\r\n", b""), "README.ja.txt: a line end other than CR LF"
assert sum(0x3040 <= ord(c) <= 0x9fff for c in japanese.decode("utf-8-sig")) > 300, "README.ja.txt holds little Japanese"
print(" ".join(sorted(archive.namelist())))
PY
) || status=$?
record_check "page archive" "$status"
[ "$status" -eq 0 ] || exit "$status"
echo "web: $archive holds $listing"
