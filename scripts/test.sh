#!/usr/bin/env bash
# Builds flipline and runs every test: unit, scenario, golden and end-to-end;
# then the unit, scenario and golden tests again under AddressSanitizer and
# UBSan; then every fuzz target briefly. What the tests need is installed
# first (scripts/setup.sh --test-tools); the tests themselves install nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
FLIPLINE_TEST_TOOLS=1 bash scripts/build.sh
(cd build && ctest --output-on-failure -j "$(nproc)")

gen=()
command -v ninja >/dev/null 2>&1 && gen=(-G Ninja)
if [ ! -f build-asan/CMakeCache.txt ]; then
  cmake -S . -B build-asan "${gen[@]}" -DCMAKE_BUILD_TYPE=Debug -DFLIPLINE_SANITIZE=ON >/dev/null
fi
cmake --build build-asan -j "$(nproc)"
(cd build-asan &&
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ctest --output-on-failure -j "$(nproc)" -LE e2e)

bash scripts/fuzz.sh "${FLIPLINE_FUZZ_SECONDS:-10}"
