#!/usr/bin/env bash
# Linux on other processors: arm64 and s390x (big-endian), cross-built with
# Debian's g++ cross compilers (warnings as errors) and run under qemu-user,
# given the emulator by name (no binfmt registration). For each: the unit and
# end-to-end tests under qemu, then the byte-for-byte comparison with the
# native x86-64 build on the same inputs and tick counts, which may not be
# skipped here. The library and the tool are also built with clang for both,
# warnings as errors. Then the arm64 Debian package: its architecture and stated
# dependencies (checked against what the program asks of its libraries), and
# its tool, unpacked, run under qemu on the English example.
set -euo pipefail
cd "$(dirname "$0")/.."
. .ci/lib.sh

# timed NAME COMMAND...: runs a step, prints how long it took.
timed() {
  local name=$1 started=$SECONDS
  shift
  say "$name"
  "$@"
  echo "linux-cross: $name in $((SECONDS - started)) s"
}

timed "packages (about 1 minute the first time)" need_packages cmake make g++ libgtest-dev libfast-float-dev python3 \
  g++-aarch64-linux-gnu g++-s390x-linux-gnu qemu-user clang

mkdir -p build
native_reference
echo "linux-cross: native reference ${reference_entry#"$PWD"/}"

# run_target PRESET TRIPLE QEMU FORMAT: builds the preset, checks that its
# programs are for the target, runs its tests under qemu, then compares it
# byte for byte with the native build; each counted for the stage's closing
# line.
run_target() {
  local preset=$1 triple=$2 qemu=$3 format=$4 status=0
  timed "$preset build (about 50 s on 2 cores)" quiet "build/$preset.log" \
    bash -c 'cmake --preset "$1" && cmake --build --preset "$1" "$2"' - "$preset" "$(jobs_flag)"
  local program
  for program in "build/$preset/src/cardset" "build/$preset/tests/cardset_fixed_tick"; do
    "$triple-objdump" -f "$program" | grep -q "file format $format\$" ||
      { echo "linux-cross: $program is not an $format program" >&2; return 1; }
  done
  record_check "$preset programs are $format" 0
  # The unit tests run as one process: about 30 s under qemu-aarch64, 45 s
  # under qemu-s390x.
  timed "$preset tests under $qemu (about 50 s; log in build/$preset-ctest.log)" \
    quiet "build/$preset-ctest.log" \
    ctest --preset "$preset" "$(jobs_flag)" -E '^e2e[.]test_cross_platform$' || status=$?
  record_ctest "build/$preset"
  [ "$status" -eq 0 ] || return "$status"
  timed "$preset byte comparison with the native build" env CARDSET_CROSS_PLATFORM_REQUIRED=1 \
    CARDSET_REFERENCE_FIXED_TICK="$reference_entry" \
    CARDSET_OTHER_FIXED_TICK="$PWD/build/$preset/tests/cardset_fixed_tick" \
    CARDSET_OTHER_LOADER="$qemu -L /usr/$triple" \
    bash -c 'cd tests/e2e && python3 -m unittest -v test_cross_platform' \
    >"build/cross-platform-$preset.log" 2>&1 || status=$?
  cat "build/cross-platform-$preset.log"
  record_unittest "e2e.test_cross_platform ($preset)" "build/cross-platform-$preset.log"
  return "$status"
}

run_target linux-arm64 aarch64-linux-gnu qemu-aarch64 elf64-littleaarch64
run_target linux-s390x s390x-linux-gnu qemu-s390x elf64-s390

# clang too, with warnings as errors, for the library and the tool: code that
# only some processors use must not stand unused on the others.
clang_target() {
  local toolchain=$1 triple=$2
  timed "clang build for $triple (about 30 s)" quiet "build/clang-$triple.log" \
    bash -c 'cmake -S . -B "build/clang-$2" --toolchain "cmake/$1.cmake" -DCMAKE_CXX_COMPILER=clang++ \
               -DCMAKE_CXX_COMPILER_TARGET="$2" -DCMAKE_BUILD_TYPE=Release -DCARDSET_BUILD_TESTS=OFF &&
             cmake --build "build/clang-$2" --target cardset "$3"' - "$toolchain" "$triple" "$(jobs_flag)"
  record_check "clang build for $triple" 0
}
clang_target linux-aarch64 aarch64-linux-gnu
clang_target linux-s390x s390x-linux-gnu

# The arm64 package: built, then read as dpkg reads it.
rm -f build/linux-arm64/*.deb
timed "arm64 package" quiet build/linux-arm64-cpack.log cpack --preset linux-arm64
deb=$(echo build/linux-arm64/cardset_*_arm64.deb)
[ -f "$deb" ] || { echo "linux-cross: no cardset_*_arm64.deb in build/linux-arm64" >&2; exit 1; }
dpkg-deb --info "$deb"
arch=$(dpkg-deb -f "$deb" Architecture)
depends=$(dpkg-deb -f "$deb" Depends)
[ "$arch" = arm64 ] || { echo "linux-cross: $deb is for $arch, not arm64" >&2; exit 1; }
for needed in libc6 libgcc-s1 libstdc++6; do
  [[ ", $depends" == *", $needed "* ]] ||
    { echo "linux-cross: $deb does not depend on $needed" >&2; exit 1; }
done
record_check "arm64 package architecture and dependencies" 0

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg-deb -x "$deb" "$scratch/root"
program=$scratch/root/usr/bin/cardset
for file in /usr/bin/cardset /usr/share/man/man1/cardset.1.gz /usr/share/doc/cardset/copyright /usr/share/doc/cardset/README.md; do
  [ -f "$scratch/root$file" ] || { echo "linux-cross: $file is missing from $deb" >&2; exit 1; }
done
aarch64-linux-gnu-objdump -f "$program" | grep -q 'file format elf64-littleaarch64$' ||
  { echo "linux-cross: the packaged cardset is not an arm64 program" >&2; exit 1; }

# The stated dependencies cover what the program asks for: only the libraries
# of those three packages, and no symbol version newer than the stated ones.
aarch64-linux-gnu-objdump -p "$program" >"$scratch/headers.txt"
aarch64-linux-gnu-objdump -T "$program" >"$scratch/symbols.txt"
unexpected=$(awk '$1 == "NEEDED" && $2 !~ /^(libc|libm|libstdc\+\+)[.]so[.]6$|^libgcc_s[.]so[.]1$/ { print $2 }' \
  "$scratch/headers.txt")
[ -z "$unexpected" ] || { echo "linux-cross: the packaged cardset needs $unexpected, not in its Depends" >&2; exit 1; }
# version_at_most PREFIX LIMIT: the newest PREFIX_x.y the program asks for is at most LIMIT.
version_at_most() {
  local newest
  newest=$(grep -oE "\\b$1_[0-9.]+\\b" "$scratch/symbols.txt" | sed "s/^$1_//" | sort -V | tail -n 1)
  [ -z "$newest" ] || [ "$(printf '%s\n%s\n' "$newest" "$2" | sort -V | tail -n 1)" = "$2" ] || {
    echo "linux-cross: the packaged cardset asks for $1_$newest, newer than its Depends allow ($1_$2)" >&2
    return 1
  }
}
# libc6 (>= 2.34), libstdc++6 (>= 11: GLIBCXX_3.4.29), libgcc-s1 (>= 3.0).
version_at_most GLIBC 2.34
version_at_most GLIBCXX 3.4.29
version_at_most GCC 3.0
record_check "arm64 package dependencies cover the program" 0

# The packaged tool under qemu on the English example, in a folder of its own.
mkdir "$scratch/run"
cp examples/english/* "$scratch/run"/
status=0
(cd "$scratch/run" && qemu-aarch64 -L /usr/aarch64-linux-gnu "$program" </dev/null >report.txt) || status=$?
[ "$status" -eq 0 ] || { echo "linux-cross: the packaged cardset ended with status $status" >&2; exit 1; }
checked=$(python3 .ci/check_example_run.py "$scratch/run")
echo "linux-cross: the packaged arm64 cardset under qemu: $checked"
record_check "arm64 package tool on the English example" 0
