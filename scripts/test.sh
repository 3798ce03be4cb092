#!/usr/bin/env bash
# Builds flipline and runs every test, one stage at a time:
#
#   setup       everything the tests need, installed where it is missing
#               (scripts/setup.sh --test-tools); the tests themselves
#               install nothing
#   format      every C++ file in the house style (scripts/format.sh --check;
#               bash scripts/format.sh formats)
#   native      the game, the tests and the benchmarks with g++ (build/):
#               unit, scenario, golden, end-to-end and install tests (the
#               man page, `cmake --install`, the Debian package); the
#               benchmarks are built, not run
#   asan        the game, the tests and the fuzz targets with clang under
#               AddressSanitizer and UBSan (build-asan/): the unit, scenario
#               and golden tests
#   windows     flipline cross-built for Windows (build-windows/, mingw-w64),
#               its golden replays, unit tests and best games run under wine
#   web         the browser build (build-web/, emscripten): its golden
#               replays under node and its page in headless Chromium
#   fuzz        every fuzz target of the asan build for a while
#
# Each build is a workflow of CMakePresets.json (cmake --workflow --preset
# NAME: configure, build, test), so that any one of them can be run alone.
# Every stage runs even when one before it failed. The end shows one line
# per stage with its time, and the tests that passed and failed where ctest
# counts them; the status is 1 when a stage failed. The tests are meant to
# pass on a busy machine, with other work on every core.
set -euo pipefail
cd "$(dirname "$0")/.."

logs=$(mktemp -d /tmp/flipline-test.XXXXXX)
trap 'rm -rf "$logs"' EXIT
summary=()
failed=0

# What ctest said of its tests in log $1: "N passed, M failed" (and the
# skipped ones), or nothing.
counts() {
  local line total failures skipped
  line=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$1" | tail -n 1) || return 0
  failures=$(sed -E 's/.* ([0-9]+) tests? failed.*/\1/' <<< "$line")
  total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<< "$line")
  skipped=$(grep -cE '^[[:space:]]*[0-9]+ - .* \(Skipped\)$' "$1" || true)
  printf ': %d passed, %d failed' "$((total - failures - skipped))" "$failures"
  [ "$skipped" = 0 ] || printf ', %d skipped' "$skipped"
}

# "1 min 05 s" for a number of seconds.
duration() { printf '%d min %02d s' "$(($1 / 60))" "$(($1 % 60))"; }

# stage NAME COMMAND...: runs the command with its output shown and kept,
# and notes how it went and how long it took; never stops the script.
stage() {
  local name=$1 log start took
  shift
  log="$logs/${#summary[@]}.log"
  echo "=== $name"
  start=$SECONDS
  local status=0
  "$@" 2>&1 | tee "$log" || status=${PIPESTATUS[0]}
  took=$(duration $((SECONDS - start)))
  if [ "$status" = 0 ]; then
    echo "=== $name: passed in $took"
    summary+=("$(printf '%-28s %-13s passed%s' "$name" "$took" "$(counts "$log")")")
  else
    failed=1
    echo "=== $name: FAILED (status $status) in $took"
    summary+=("$(printf '%-28s %-13s FAILED (status %s)%s' "$name" "$took" "$status" "$(counts "$log")")")
  fi
  return "$status"
}

# The sanitizer build was g++'s before it became clang's, with the fuzz
# targets in it: a build-asan/ made by another compiler is made anew.
fresh_asan() {
  local cached
  [ -f build-asan/CMakeCache.txt ] || return 0
  cached=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' build-asan/CMakeCache.txt)
  case $(basename "$cached") in
    clang++*) ;;
    *) echo "test.sh: build-asan/ was made with '$cached', not clang++: making it anew"; rm -rf build-asan ;;
  esac
}

start_all=$SECONDS
stage "setup (test tools)" bash scripts/setup.sh --test-tools || true
stage "format (clang-format)" bash scripts/format.sh --check || true
stage "native (build/)" cmake --workflow --preset native || true
fresh_asan
stage "asan (build-asan/)" cmake --workflow --preset asan || true
stage "windows (build-windows/)" cmake --workflow --preset windows || true
stage "web (build-web/)" cmake --workflow --preset web || true
stage "fuzz (${FLIPLINE_FUZZ_SECONDS:-10} s a target)" bash scripts/fuzz.sh "${FLIPLINE_FUZZ_SECONDS:-10}" || true

echo "=== test.sh: every stage, $(duration $((SECONDS - start_all))) in all"
printf '  %s\n' "${summary[@]}"
exit "$failed"
