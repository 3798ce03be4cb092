#!/usr/bin/env bash
# Configures and builds flipline into build/ with Ninja (CMakePresets.json).
#
#   bash scripts/build.sh           the game alone (build/flipline), after
#                                   installing what building it needs
#   bash scripts/build.sh --tests   the game, the tests and the benchmarks,
#                                   after installing everything the tests need,
#                                   with every warning an error (run them with
#                                   ctest --preset native, or all of it with
#                                   cmake --workflow --preset native)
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

# The presets of CMakePresets.json: play (the game alone) and native (with
# the tests and the benchmarks) share build/ and its generator, Ninja. A
# build/ made with another generator cannot be configured with it again.
if [ -f build/CMakeCache.txt ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' build/CMakeCache.txt; then
  echo "build.sh: build/ was made with another generator than Ninja: delete build/ and run again" >&2
  exit 2
fi
if [ "$tests" = ON ]; then
  cmake --preset native >/dev/null
  cmake --build --preset native
else
  cmake --workflow --preset play
fi
