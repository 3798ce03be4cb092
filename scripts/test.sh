#!/usr/bin/env bash
# Builds flipline and runs every test: unit, scenario, golden, end-to-end and
# install (the man page, `cmake --install`, the Debian package); then the
# unit, scenario and golden tests again under AddressSanitizer and UBSan;
# then every fuzz target briefly. Everything the tests need is installed
# first (scripts/setup.sh --test-tools, by scripts/build.sh --tests); the
# tests themselves install nothing. The benchmarks of bench/ are built, not
# run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh --tests
(cd build && ctest --output-on-failure -j "$(nproc)")

gen=()
if [ ! -f build-asan/CMakeCache.txt ] && command -v ninja >/dev/null 2>&1; then gen=(-G Ninja); fi
cmake -S . -B build-asan "${gen[@]}" -DCMAKE_BUILD_TYPE=Debug -DFLIPLINE_SANITIZE=ON \
  -DFLIPLINE_TESTS=ON -DFLIPLINE_BENCH=OFF >/dev/null
cmake --build build-asan -j "$(nproc)"
# Neither a terminal nor a package is played under the sanitizers.
(cd build-asan &&
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ctest --output-on-failure -j "$(nproc)" -LE 'e2e|install')

bash scripts/fuzz.sh "${FLIPLINE_FUZZ_SECONDS:-10}"
