#!/usr/bin/env bash
# Packaging: a release build in build/deb and the Debian packages from
# cpack --preset deb, checked by lintian. The tool package is installed with apt when run as root (and removed
# again on every path, so the machine is left as found); otherwise it is
# unpacked into a scratch root and checked from there. Either way the tool
# runs on the English example, its manual page renders without warnings and
# its EXAMPLES match a real run, and the documents are in place. The library
# package, unpacked into a scratch prefix, must hold no test double among its
# headers, and the example consumer is built against it.
set -euo pipefail
cd "$(dirname "$0")/.."
. .ci/lib.sh
need_packages cmake g++ make libfast-float-dev dpkg-dev file man-db groff-base python3 lintian

started=$SECONDS
say "release build and cpack --preset deb in build/deb (about 10 s on 2 cores)"
mkdir -p build/deb
rm -f build/deb/*.deb
quiet build/deb/configure.log cmake --preset deb
quiet build/deb/build.log cmake --build --preset deb "$(jobs_flag)"
quiet build/deb/cpack.log cpack --preset deb
echo "package: build and cpack in $((SECONDS - started)) s"
for deb in build/deb/*.deb; do
  echo "--- $deb"
  dpkg-deb -f "$deb" Package Version Architecture Depends
done

# Debian's own checks of the packages: no error, no warning. An override
# belongs in the package only where a finding does not apply, with the reason.
started=$SECONDS
say "lintian on the packages (about 5 s)"
# lintian warns that it runs as root; that line is all it says then.
if ! lintian --fail-on error,warning build/deb/*.deb >build/deb/lintian.log 2>&1; then
  grep -v 'root privileges' build/deb/lintian.log
  echo "package: lintian findings above"
  record_check lintian 1
  exit 1
fi
echo "package: lintian finds no error or warning, in $((SECONDS - started)) s"
record_check lintian 0

scratch=$(mktemp -d)
installed_here=0
cleanup() {
  if [ "$installed_here" -eq 1 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 remove -y -q cardset >/dev/null 2>&1 || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

# The tool package: installed as root, else unpacked; $root is where it is.
if [ "$(id -u)" -eq 0 ]; then
  root=
  if ! package_installed cardset; then
    installed_here=1
  fi
  # apt reads the package as its own user; a copy in the scratch folder keeps
  # the notice about an unreadable path out of the log.
  chmod 755 "$scratch"
  cp build/deb/cardset_*.deb "$scratch"/
  started=$SECONDS
  say "installing the tool package with apt-get"
  quiet "$scratch/apt.log" env DEBIAN_FRONTEND=noninteractive \
    apt-get -o DPkg::Lock::Timeout=300 install -y -q "$scratch"/cardset_*.deb
  echo "package: apt-get install in $((SECONDS - started)) s"
  installed=$(command -v cardset)
  [ "$installed" = /usr/bin/cardset ] || { echo "package: cardset installed at '$installed'"; exit 1; }
  record_check "apt-get install" 0
else
  root=$scratch/root
  dpkg-deb -x build/deb/cardset_*.deb "$root"
  echo "package: not root, so the tool package is unpacked into $root instead of installed"
  record_skip "apt-get install of the tool package" "needs root; the unpacked package is checked instead"
fi

for file in /usr/bin/cardset /usr/share/man/man1/cardset.1.gz /usr/share/doc/cardset/README.md \
            /usr/share/doc/cardset/guide.md /usr/share/doc/cardset/copyright \
            /usr/share/doc/cardset/changelog.gz /usr/share/doc/cardset/CHANGELOG.md; do
  [ -f "$root$file" ] || { echo "package: $file is missing"; exit 1; }
done
record_check "files of the tool package" 0

# The packaged tool on the English example, in a folder of its own.
mkdir "$scratch/run"
cp examples/english/* "$scratch/run"/
status=0
(cd "$scratch/run" && "$root/usr/bin/cardset" >report.txt) || status=$?
if [ "$status" -ne 0 ] || [ ! -s "$scratch/run/cardset_5.qzt" ] || [ -e "$scratch/run/cardset_6.qzt" ]; then
  echo "package: the packaged cardset ended with status $status"
  ls -l "$scratch/run"
  exit 1
fi
reports=$(grep -c '^Set: ' "$scratch/run/report.txt")
[ "$reports" -eq 5 ] || { echo "package: $reports reports instead of 5"; exit 1; }
echo "package: the packaged cardset wrote 5 set files, status 0"
record_check "packaged tool on the English example" 0

# The manual page, as packaged, renders without a warning, and its example is
# what the packaged tool does.
man_page=$root/usr/share/man/man1/cardset.1.gz
man_errors=$(MANWIDTH=80 man --warnings -l "$man_page" 2>&1 >/dev/null)
if [ -n "$man_errors" ]; then
  echo "package: the manual page renders with warnings:"
  echo "$man_errors"
  exit 1
fi
MANWIDTH=80 man -l "$man_page" 2>/dev/null | grep -q 'EXIT STATUS'
echo "package: manual page renders without warnings"
record_check "manual page renders" 0
python3 .ci/check_man_examples.py "$man_page" "$root/usr/bin/cardset"
record_check "manual page EXAMPLES against a run" 0

# The library package, unpacked into a scratch prefix: exactly the public
# headers of include/cardset/, and a program built on its CMake package.
dpkg-deb -x build/deb/cardset-dev_*.deb "$scratch/dev"
headers=$(cd "$scratch/dev/usr/include" && find . -name '*.h' | sed 's|^\./||' | sort)
public=$(cd include && find cardset -name '*.h' | sort)
echo "package: cardset-dev installs these headers:" $headers
if [ "$headers" != "$public" ]; then
  echo "package: cardset-dev's headers differ from include/cardset/'s:" $public
  record_check "only the public headers installed" 1
  exit 1
fi
record_check "only the public headers installed" 0

started=$SECONDS
say "building examples/consumer against the unpacked cardset-dev"
rm -rf build/consumer
quiet "$scratch/consumer.log" cmake -S examples/consumer -B build/consumer \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$scratch/dev/usr" \
  -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
quiet "$scratch/consumer.log" cmake --build build/consumer
# Two runs with the same seed in copies of the English example: the same
# report and set files, as many as config.txt asks for.
for run in first second; do
  mkdir -p "$scratch/$run"
  cp examples/english/* "$scratch/$run/"
  (cd "$scratch/$run" && "$OLDPWD/build/consumer/cardset_consumer" 7 >report.txt) ||
    { echo "package: the consumer's run failed"; exit 1; }
done
diff -r "$scratch/first" "$scratch/second" >/dev/null ||
  { echo "package: the same seed gave different sets"; exit 1; }
wanted=$(awk '{ print $4; exit }' examples/english/config.txt)
[ "$(find "$scratch/first" -name 'cardset_*.qzt' | wc -l)" -eq "$wanted" ] ||
  { echo "package: the consumer wrote other than $wanted set files"; exit 1; }
echo "package: consumer built against the library package in $((SECONDS - started)) s"
record_check "consumer built on the library package" 0
