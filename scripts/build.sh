#!/usr/bin/env bash
# Configures and builds flipline into build/ (Ninja where it is there).
#
#   bash scripts/build.sh           the game alone (build/flipline), after
#                                   installing what building it needs
#   bash scripts/build.sh --tests   the game, the tests and the benchmarks,
#                                   after installing everything the tests need,
#                                   with every warning an error
#
# Either may follow the other on the same build/: the options are passed on
# every configure, so the last call decides what build/ holds.
set -euo pipefail
cd "$(dirname "$0")/.."

tests=OFF
for arg in "$@"; do
  case $arg in
    --tests) tests=ON ;;
    *) echo "usage: bash scripts/build.sh [--tests]" >&2; exit 2 ;;
  esac
done

if [ "$tests" = ON ]; then
  bash scripts/setup.sh --test-tools
else
  bash scripts/setup.sh
fi

# The generator is chosen once, when build/ is made; naming another one for
# an existing build/ is an error.
gen=()
if [ ! -f build/CMakeCache.txt ] && command -v ninja >/dev/null 2>&1; then gen=(-G Ninja); fi
cmake -S . -B build "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DFLIPLINE_TESTS="$tests" -DFLIPLINE_BENCH="$tests" -DFLIPLINE_WERROR="$tests" >/dev/null
if [ "$tests" = ON ]; then
  cmake --build build -j "$(nproc)"
else
  cmake --build build --target flipline -j "$(nproc)"
fi
