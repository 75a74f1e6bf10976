#!/usr/bin/env bash
# scripts/play, then scripts/test: the test still runs the suites, and so it
# does in a build/ an older scripts/play left configured without them.
#   play_then_test.sh SOURCE_DIR WORK_DIR
# Both scripts run for real in a copy of the tree's top level, with cmake
# configuring for real; only what costs minutes is left out: building does
# nothing (scripts/play then starts a stub), and each ctest call runs, with the
# script's own arguments, just the one suite test that needs no build
# (cmake.store_url). Nothing is installed: every package reads as present.
set -euo pipefail
src="$(cd "$1" && pwd)"
work="$2"
rm -rf "$work"
mkdir -p "$work/bin" "$work/root"
for f in CMakeLists.txt cmake src tests bench assets dist scripts; do ln -s "$src/$f" "$work/root/$f"; done
root="$work/root"
log="$work/ctest.log"
: >"$log"

real_cmake="$(command -v cmake)"
real_ctest="$(command -v ctest)"
cat >"$work/bin/cmake" <<SH
#!/usr/bin/env bash
if [ "\${1:-}" = "--build" ]; then
  printf '#!/bin/sh\nexit 0\n' >"\$2/cumulo" && chmod +x "\$2/cumulo"
  exit 0
fi
exec "$real_cmake" "\$@"
SH
cat >"$work/bin/ctest" <<SH
#!/usr/bin/env bash
echo "== ctest \$* (in \$PWD)" >>"$log"
set -o pipefail
"$real_ctest" "\$@" -R '^cmake\.store_url\$' 2>&1 | tee -a "$log"
SH
printf '#!/bin/sh\necho "install ok installed"\n' >"$work/bin/dpkg-query"
printf '#!/bin/sh\necho "this check installs nothing" >&2\nexit 1\n' >"$work/bin/apt-get"
# scripts/format --check compares each file with clang-format's output: the same.
printf '#!/bin/sh\nfor last; do :; done\ncat "$last"\n' >"$work/bin/clang-format"
chmod +x "$work/bin/"*
export PATH="$work/bin:$PATH" CUMULO_SKIP_WEB=1 CUMULO_SKIP_FUZZ=1

fail() {
  echo "play_then_test: $*" >&2
  cat "$log" >&2
  exit 1
}

# Every ctest call since the log was last cleared asked CTest to refuse an
# empty tree and ran the one test.
check_runs() {
  local calls ran
  calls="$(grep -c '^== ctest' "$log" || true)"
  [ "$calls" -gt 0 ] || fail "$1: scripts/test called no ctest"
  if grep '^== ctest' "$log" | grep -qv -- '--no-tests=error'; then
    fail "$1: a ctest call without --no-tests=error"
  fi
  if grep -q 'No tests were found' "$log"; then fail "$1: a tree without its tests"; fi
  ran="$(grep -c '100% tests passed, 0 tests failed out of 1$' "$log" || true)"
  [ "$ran" = "$calls" ] || fail "$1: $calls ctest calls, $ran ran the suite test"
  : >"$log"
}

"$root/scripts/play" >/dev/null || fail "scripts/play failed"
"$root/scripts/test" >/dev/null || fail "scripts/test after scripts/play failed"
check_runs "after scripts/play"

# The build/ of an older scripts/play: configured without tests or benchmarks.
rm -rf "$root/build"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DCUMULO_TESTS=OFF -DCUMULO_BENCH=OFF >/dev/null
"$root/scripts/test" >/dev/null || fail "scripts/test over a tree without tests failed"
check_runs "over a tree without tests"
echo "play_then_test: the suites run after scripts/play and over a tree without tests"
