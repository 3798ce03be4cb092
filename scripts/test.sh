#!/usr/bin/env bash
# Builds flipline and runs every test: unit, scenario, golden, end-to-end and
# install (the man page, `cmake --install`, the Debian package); then the
# unit, scenario and golden tests again under AddressSanitizer and UBSan;
# then flipline cross-built for Windows (build-windows/, mingw-w64) with its
# golden replays, unit tests and record of best games run under wine; then
# the browser build (build-web/, emscripten) with its golden replays under
# node and its page in headless Chromium; then every fuzz target briefly. Everything the tests need is installed
# first (scripts/setup.sh --test-tools, by scripts/build.sh --tests); the
# tests themselves install nothing. The benchmarks of bench/ are built, not
# run.
#
# Every stage runs even when one before it failed (but the tests of a build
# that failed). The end shows one line per stage, with the tests that passed
# and failed where ctest counts them; the status is 1 when a stage failed.
# The tests are meant to pass on a busy machine, with other work on every
# core.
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

# stage NAME COMMAND...: runs the command with its output shown and kept,
# and notes how it went; never stops the script.
stage() {
  local name=$1 log
  shift
  log="$logs/${#summary[@]}.log"
  echo "=== $name"
  local status=0
  "$@" 2>&1 | tee "$log" || status=${PIPESTATUS[0]}
  if [ "$status" = 0 ]; then
    summary+=("$(printf '%-30s passed%s' "$name" "$(counts "$log")")")
  else
    failed=1
    summary+=("$(printf '%-30s FAILED (status %s)%s' "$name" "$status" "$(counts "$log")")")
  fi
  return "$status"
}

# not_run NAME WHY: a stage that cannot run counts as failed.
not_run() {
  failed=1
  summary+=("$(printf '%-30s FAILED: not run, %s' "$1" "$2")")
}

main_tests() { cd build && ctest --output-on-failure -j "$(nproc)"; }

asan_build() {
  local gen=()
  if [ ! -f build-asan/CMakeCache.txt ] && command -v ninja >/dev/null 2>&1; then gen=(-G Ninja); fi
  cmake -S . -B build-asan "${gen[@]}" -DCMAKE_BUILD_TYPE=Debug -DFLIPLINE_SANITIZE=ON \
    -DFLIPLINE_TESTS=ON -DFLIPLINE_BENCH=OFF -DFLIPLINE_WERROR=ON >/dev/null &&
    cmake --build build-asan -j "$(nproc)"
}

# Neither a terminal nor a package is played under the sanitizers.
asan_tests() {
  cd build-asan &&
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
      ctest --output-on-failure -j "$(nproc)" -LE 'e2e|install'
}

if stage "build (build/)" bash scripts/build.sh --tests; then
  stage "tests (build/)" main_tests || true
else
  not_run "tests (build/)" "the build failed"
fi
if stage "sanitizer build (build-asan/)" asan_build; then
  stage "sanitizer tests (build-asan/)" asan_tests || true
else
  not_run "sanitizer tests (build-asan/)" "the build failed"
fi
# The Windows build and its tests under wine: configure, build and test in
# one (CMakePresets.json's workflow).
stage "windows (build-windows/)" cmake --workflow --preset windows || true
# The browser build: the golden replays through the WebAssembly headless
# runner under node, then the page in headless Chromium.
stage "web (build-web/)" cmake --workflow --preset web || true
stage "fuzz (${FLIPLINE_FUZZ_SECONDS:-10} s a target)" bash scripts/fuzz.sh "${FLIPLINE_FUZZ_SECONDS:-10}" || true

echo "=== test.sh: every stage"
printf '  %s\n' "${summary[@]}"
exit "$failed"
