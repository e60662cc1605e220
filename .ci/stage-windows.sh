#!/usr/bin/env bash
# The Windows builds: the 64-bit and 32-bit cross-builds with mingw-w64 (both
# with warnings as errors), the whole test suite of each under wine (wine64
# and wine32), a byte-for-byte comparison of the Linux and each Windows build
# on the same inputs and tick counts, and the two release archives, unpacked
# and run on their English example.
#
# The 32-bit suite needs a kernel that runs 32-bit processes and Debian's
# wine32 (i386, through multiarch). A minimal 32-bit Linux program is tried
# first; only when it runs is wine32 installed, and then a minimal 32-bit
# Windows program is tried under it. When either is refused, the 32-bit build
# is still compiled, checked and packed, and the stage ends with a SKIPPED
# line that says what did not run and why. The 32-bit objects are always
# checked to hold no x87 instruction (but fast_float's exact conversion of its
# mantissa), and both archived programs to need no DLL of the compiler's
# runtime.
set -euo pipefail
cd "$(dirname "$0")/.."
. .ci/lib.sh

# timed NAME ABOUT COMMAND...: runs a step, saying first roughly how long it
# takes on 2 cores (ABOUT) and after it how long it took.
timed() {
  local name=$1 about=$2 started=$SECONDS status=0
  shift 2
  say "$name (about $about)"
  "$@" || status=$?
  echo "windows: $name in $((SECONDS - started)) s$([ "$status" -eq 0 ] || echo ", FAILED with status $status")"
  return "$status"
}

# write_i386_probe FILE: a minimal static i386 Linux program, exit(42)
# through int 0x80. It needs nothing installed, so a kernel without 32-bit
# support costs no wine32.
write_i386_probe() {
  python3 - "$1" <<'EOF'
import struct
import sys

code = bytes.fromhex("b801000000" "bb2a000000" "cd80")  # mov eax,1; mov ebx,42; int 0x80
base, header_size, segment_size = 0x08048000, 52, 32
size = header_size + segment_size + len(code)
header = b"\x7fELF\x01\x01\x01" + bytes(9) + struct.pack(
    "<HHIIIIIHHHHHH", 2, 3, 1, base + header_size + segment_size, header_size, 0, 0,
    header_size, segment_size, 1, 0, 0, 0)
segment = struct.pack("<8I", 1, 0, base, base, size, size, 5, 0x1000)
with open(sys.argv[1], "wb") as f:
    f.write(header + segment + code)
EOF
  chmod +x "$1"
}

# kernel_runs_32bit: runs the probe above; succeeds when it exits with 42.
kernel_runs_32bit() {
  local status=0
  build/probe-i386 >build/probe-i386.log 2>&1 || status=$?
  [ "$status" -eq 42 ] && return 0
  probe_error="status $status: $(head -c 200 build/probe-i386.log | tr '\n' ' ')"
  return 1
}

# install_wine32: wine32 beside wine64, with the i386 architecture added. apt
# may upgrade amd64 libraries to match their i386 twins, but must not remove
# a package; the download is bounded in time, the unpacking is local.
install_wine32() {
  package_installed wine32:i386 && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "missing package: wine32 (i386; add the architecture and install it with apt-get, as root)" >&2
    return 1
  fi
  dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
  local apt=(apt-get -o DPkg::Lock::Timeout=120 -y -q --no-install-recommends)
  timeout 300 "${apt[@]}" update >/dev/null ||
    { echo "windows: apt-get update with i386 failed or took over 300 s" >&2; return 1; }
  if "${apt[@]}" -s install wine32 | grep '^Remv'; then
    echo "windows: installing wine32 would remove the packages above" >&2
    return 1
  fi
  timeout 300 "${apt[@]}" --download-only install wine32 >/dev/null ||
    { echo "windows: downloading wine32 failed or took over 300 s" >&2; return 1; }
  DEBIAN_FRONTEND=noninteractive "${apt[@]}" install wine32 >/dev/null
}

# start_prefix PREFIX LOADER [WINEARCH]: a persistent wine server for PREFIX,
# kept until the stage ends, and the prefix made in the background (pid in
# wineboot_pid). Started once here, with their output away from the tests'
# pipes: services started by a test would hold its pipe open for seconds.
start_prefix() {
  local prefix=$1 loader=$2 arch=${3:-}
  # A prefix made for another architecture (by a run without WINEARCH) is
  # remade: wine refuses it rather than converting it.
  if [ -n "$arch" ] && [ -f "$prefix/system.reg" ] && ! grep -qx "#arch=$arch" "$prefix/system.reg"; then
    rm -rf "$prefix"
  fi
  mkdir -p "$prefix"
  # The server, which makes a new prefix's registry, takes WINEARCH too.
  env WINEPREFIX="$prefix" ${arch:+WINEARCH="$arch"} "$wineserver" -p
  env WINEPREFIX="$prefix" ${arch:+WINEARCH="$arch"} "$loader" wineboot --init </dev/null >"$prefix.log" 2>&1 &
  wineboot_pid=$!
}

# check_archive PRESET SYSTEM MACHINE FORMAT: packs the archive of the package
# preset PRESET (a release build without tests, PRESET-release), unpacks it
# into build/archive-SYSTEM and checks its contents.
check_archive() {
  local preset=$1 system=$2 machine=$3 format=$4
  local name=cardset-$version-$system
  local zip=build/$preset-release/$name.zip scratch=build/archive-$system
  rm -f "$zip"
  quiet "build/$preset-release.log" cmake --preset "$preset-release"
  # Built first on every core: cpack alone would build on one.
  quiet "build/$preset-release.log" cmake --build --preset "$preset-release" "$(jobs_flag)"
  quiet "build/$preset-cpack.log" cpack --preset "$preset"
  rm -rf "$scratch"
  mkdir -p "$scratch"
  (cd "$scratch" && cmake -E tar xf "../$preset-release/$name.zip")
  local top=$scratch/$name
  local listed expected
  listed=$(cd "$top" && find . -type f -printf '%P\n' | LC_ALL=C sort)
  expected=$({
    printf '%s\n' CHANGELOG.txt LICENSE.txt README.ja.txt README.txt cardset.exe guide.txt manual.txt
    cd examples && find english japanese -type f -printf 'examples/%p\n'
  } | LC_ALL=C sort)
  [ "$listed" = "$expected" ] || {
    echo "windows: $zip holds other files than expected:" >&2
    diff <(echo "$expected") <(echo "$listed") >&2
    return 1
  }
  # The texts as Notepad reads them: CR LF line ends, the examples' bytes
  # otherwise unchanged, no Markdown left, and only names found in the archive;
  # the Japanese README marked as UTF-8, which Notepad needs to read it as such.
  python3 - "$top" <<'PYTHON' || { echo "windows: the texts of $zip are not written for Windows" >&2; return 1; }
import pathlib
import re
import sys

top = pathlib.Path(sys.argv[1])
faults = []
for example in sorted(pathlib.Path("examples").glob("[ej]*/*")):
    packed = (top / example).read_bytes()
    if packed != example.read_bytes().replace(b"\r\n", b"\n").replace(b"\n", b"\r\n"):
        faults.append(f"{example} is not the repository's file with CR LF line ends")
# A path of the repository, a Linux place, or a command for a checkout. The
# changelog is exempt: it is the record of each release, for Linux too.
repository = re.compile(r"(^|[^\w])(docs|\.ci|scripts|src|tests|bench|fuzz|build|cmake)/"
                        r"|examples/|/usr/share|man -l|\w\.md\b|\.sh\b")
for name in ("README.txt", "README.ja.txt", "guide.txt", "manual.txt", "CHANGELOG.txt", "LICENSE.txt"):
    data = (top / name).read_bytes()
    if re.search(rb"(?<!\r)\n", data) or re.search(rb"\r(?!\n)", data):
        faults.append(f"{name}: a line end other than CR LF")
    try:
        text = data.decode("utf-8-sig")
    except UnicodeDecodeError as error:
        faults.append(f"{name}: not UTF-8: {error}")
        continue
    for number, line in enumerate(text.split("\r\n"), 1):
        if re.match(r"\s*(```|\|)", line) or "](" in line or "`" in line:
            faults.append(f"{name}:{number}: Markdown: {line}")
        if name != "CHANGELOG.txt" and repository.search(line):
            faults.append(f"{name}:{number}: names a path of the repository or of Linux: {line}")
if not re.search(r"^EXIT STATUS", (top / "manual.txt").read_text("ascii"), re.M):
    faults.append("manual.txt is not the manual page as text")
japanese = (top / "README.ja.txt").read_bytes()
if not japanese.startswith(b"\xef\xbb\xbf"):
    faults.append("README.ja.txt does not start with the UTF-8 mark")
japanese = japanese.decode("utf-8-sig", errors="replace")
# Kana and kanji, and the headings' words: the translation, not a stub.
if (len(re.findall(r"[\u3040-\u30ff\u4e00-\u9fff]", japanese)) < 1000
        or not all(word in japanese for word in ("デッキ", "終了ステータス"))):
    faults.append("README.ja.txt holds no Japanese README")
if "README.txt" not in japanese:
    faults.append("README.ja.txt does not name the English README.txt")
if "README.ja.txt" not in (top / "README.txt").read_text("utf-8-sig", errors="replace"):
    faults.append("README.txt does not name the Japanese README.ja.txt")
print("\n".join(faults) or "windows: the texts are plain, CR LF, and name only what the archive holds")
sys.exit(1 if faults else 0)
PYTHON
  "$machine-w64-mingw32-objdump" -f "$top/cardset.exe" | grep -q "file format $format\$" ||
    { echo "windows: cardset.exe in $zip is not a $machine program" >&2; return 1; }
  if "$machine-w64-mingw32-objdump" -p "$top/cardset.exe" | grep -iE 'DLL Name: lib(stdc|gcc|winpthread)'; then
    echo "windows: cardset.exe in $zip needs a runtime DLL beside it; it must be linked statically" >&2
    return 1
  fi
  echo "windows: $zip holds the static $machine cardset.exe, the documents with CR LF and the examples"
}

# run_archive TOP LOADER: runs the archived cardset.exe on its English example,
# where it lies, and checks the status, the report and the set files: its tick
# count is the real one, so the check is the format and the cards themselves.
run_archive() {
  local top=$1 loader=$2 status=0
  (cd "$top/examples/english" && "$loader" ../../cardset.exe </dev/null >report.txt 2>/dev/null) || status=$?
  [ "$status" -eq 0 ] || { echo "windows: $top/cardset.exe ended with status $status" >&2; return 1; }
  local checked
  checked=$(python3 .ci/check_example_run.py "$top/examples/english")
  echo "windows: $checked"
}

need_packages cmake make g++ libgtest-dev libfast-float-dev python3 groff-base \
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wine64

mkdir -p build
# The conversion that writes the archive's texts for Notepad.
echo "windows: the unit tests of cmake/windows_text.py"
status=0
python3 -m unittest -v tests/packaging/test_windows_text.py >build/windows-text-tests.log 2>&1 || status=$?
record_unittest "windows_text conversion" build/windows-text-tests.log
[ "$status" -eq 0 ] || { cat build/windows-text-tests.log; exit "$status"; }

export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
prefix64=$PWD/build/wineprefix
prefix32=$PWD/build/wineprefix-32
wine64=/usr/lib/wine/wine64
wine32=/usr/lib/wine/wine
wineserver=/usr/lib/wine/wineserver
skipped32=""

write_i386_probe build/probe-i386
if kernel_runs_32bit; then
  echo "windows: this kernel runs 32-bit programs"
  timed "wine32" "0 s when installed, a few minutes when not; log in build/wine32.log" \
    quiet build/wine32.log install_wine32
else
  skipped32="this kernel does not run 32-bit programs (a minimal i386 program ended with $probe_error)"
  echo "windows: $skipped32"
fi

trap 'WINEPREFIX=$prefix64 "$wineserver" -k 2>/dev/null || true
      WINEPREFIX=$prefix32 "$wineserver" -k 2>/dev/null || true' EXIT
wine_started=$SECONDS
start_prefix "$prefix64" "$wine64"
wineboot64_pid=$wineboot_pid
if [ -z "$skipped32" ]; then
  start_prefix "$prefix32" "$wine32" win32
  wineboot32_pid=$wineboot_pid
fi

timed "windows build" "60 s; log in build/windows.log" quiet build/windows.log \
  bash -c 'cmake --preset windows && cmake --build --preset windows "$1"' - "$(jobs_flag)"

# The Linux side of the comparison, the native fixed-tick entry.
native_reference
export CARDSET_REFERENCE_FIXED_TICK=$reference_entry CARDSET_CROSS_PLATFORM_REQUIRED=1

wait "$wineboot64_pid" || { cat "$prefix64.log"; exit 1; }
echo "windows: 64-bit wine prefix ready $((SECONDS - wine_started)) s after its start"

# The comparison runs on its own below, where it may not be skipped.
# run_suite BITS PRESET PREFIX LOADER [WINEARCH]: the unit and end-to-end
# tests of a Windows build under wine, then its byte comparison with Linux,
# each counted for the stage's closing line.
run_suite() {
  local bits=$1 preset=$2 prefix=$3 loader=$4 arch=${5:-} status=0
  timed "$bits tests under wine" "10 s; log in build/$preset-ctest.log" quiet "build/$preset-ctest.log" \
    env WINEPREFIX="$prefix" ${arch:+WINEARCH="$arch"} \
    ctest --preset "$preset" "$(jobs_flag)" -E '^e2e[.]test_cross_platform$' || status=$?
  record_ctest "build/$preset"
  [ "$status" -eq 0 ] || return "$status"
  timed "$bits cross-platform comparison" "5 s; log in build/cross-platform-$preset.log" \
    quiet "build/cross-platform-$preset.log" env WINEPREFIX="$prefix" ${arch:+WINEARCH="$arch"} \
    CARDSET_OTHER_LOADER="$loader" CARDSET_OTHER_FIXED_TICK="$PWD/build/$preset/tests/cardset_fixed_tick.exe" \
    bash -c 'cd tests/e2e && python3 -m unittest -v test_cross_platform' || status=$?
  record_unittest "e2e.test_cross_platform ($bits)" "build/cross-platform-$preset.log"
  return "$status"
}
run_suite 64-bit windows "$prefix64" "$wine64"

# The whole 32-bit build, its tests too: they compile with warnings as errors
# even where they cannot run. Configured after wine32 is installed, so that
# its tests find the loader.
timed "windows-32 build" "75 s; log in build/windows-32.log" quiet build/windows-32.log \
  bash -c 'cmake --preset windows-32 && cmake --build --preset windows-32 "$1"' - "$(jobs_flag)"

if [ -z "$skipped32" ]; then
  wineboot32_status=0
  wait "$wineboot32_pid" || wineboot32_status=$?
  echo "windows: 32-bit wine prefix ready $((SECONDS - wine_started)) s after its start"
  # A minimal 32-bit Windows program: wine32 may be refused what the kernel
  # allows (a sandbox that forbids changing the descriptor table, say).
  echo 'int main() { return 42; }' >build/probe-i686.cpp
  i686-w64-mingw32-g++-posix -static -o build/probe-i686.exe build/probe-i686.cpp
  probe_status=0
  WINEPREFIX=$prefix32 WINEARCH=win32 "$wine32" build/probe-i686.exe </dev/null >build/probe-i686.log 2>&1 || probe_status=$?
  if [ "$probe_status" -ne 42 ]; then
    probe_output=$(head -c 200 build/probe-i686.log | tr '\n' ' ')
    skipped32="wine32 cannot start a 32-bit program here (a minimal one ended with status $probe_status${probe_output:+: $probe_output})"
    echo "windows: $skipped32"
  elif [ "$wineboot32_status" -ne 0 ]; then
    cat "$prefix32.log"
    exit 1
  fi
fi

if [ -z "$skipped32" ]; then
  run_suite 32-bit windows-32 "$prefix32" "$wine32" win32
fi

# The release archives, as a user gets them.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/windows/CMakeCache.txt)
timed "win64 archive" "10 s" check_archive windows win64 x86_64 pei-x86-64
record_check "win64 archive contents" 0
timed "win32 archive" "10 s" check_archive windows-32 win32 i686 pei-i386
record_check "win32 archive contents" 0
WINEPREFIX=$prefix64 run_archive "build/archive-win64/cardset-$version-win64" "$wine64"
record_check "win64 archive run" 0
if [ -z "$skipped32" ]; then
  WINEPREFIX=$prefix32 WINEARCH=win32 run_archive "build/archive-win32/cardset-$version-win32" "$wine32"
  record_check "win32 archive run" 0
fi

# x87 instructions in our own code would mean doubles rounded to 80 bits: in
# the tested build and in the archive's. One idiom passes, in fast_float's
# functions only: 32-bit x86 has no SSE2 instruction from a 64-bit integer to
# a double, so g++ converts fast_float's mantissa (at most 2^53 there, so
# exactly) with fildll, fadds of 2^64 where the top bit is set, and fstpl.
objects=$(find build/windows-32/src build/windows-32-release/src -name '*.obj' | wc -l)
[ "$objects" -gt 0 ] || { echo "windows: no object of the 32-bit build found" >&2; exit 1; }
x87=$(find build/windows-32/src build/windows-32-release/src -name '*.obj' -exec i686-w64-mingw32-objdump -d --no-show-raw-insn {} + |
  awk '/^[0-9a-f]+ <.*>:$/ { function_name = $2 }
       /^ +[0-9a-f]+:[[:space:]]+f[a-z0-9]*[[:space:]]/ {
         if (function_name ~ /fast_float/ && $2 ~ /^(fildll|fadds|fstpl)$/) { converted++; next }
         print function_name, $0 }
       END { if (converted) printf "windows: %d x87 instructions pass as fast_float'"'"'s conversions\n", converted > "/dev/stderr" }')
if [ -n "$x87" ]; then
  echo "$x87"
  echo "windows: the x87 instructions above are in the 32-bit builds' own objects" >&2
  exit 1
fi
echo "windows: no x87 arithmetic in the 32-bit builds' $objects own objects"

if [ -n "$skipped32" ]; then
  record_skip "32-bit Windows tests" "$skipped32"
  echo "SKIPPED: 32-bit Windows tests: $skipped32; not run: the 32-bit unit and end-to-end tests," \
    "the comparison with Linux and the run of the win32 archive (built, packed and checked only)"
else
  echo "windows: 64-bit and 32-bit suites, comparisons with Linux and both archives all ran"
fi
