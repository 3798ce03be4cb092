#!/usr/bin/env bash
# Configures and builds flipline with Ninja (CMakePresets.json).
#
#   bash scripts/build.sh           the game alone (build-play/flipline), after
#                                   installing what building it needs
#   bash scripts/build.sh --tests   the game, the tests and the benchmarks
#                                   (build/), after installing everything the
#                                   tests need, with every warning an error
#                                   (run them with ctest --preset native, or
#                                   all of it with cmake --workflow --preset
#                                   native)
#
# Each has a folder of its own, so neither makes the other start over.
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

# The presets of CMakePresets.json: play (the game alone, build-play/) and
# native (with the tests and the benchmarks, build/), both with Ninja. A
# folder made with another generator cannot be configured with it again.
dir=build-play
[ "$tests" = ON ] && dir=build
if [ -f $dir/CMakeCache.txt ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' $dir/CMakeCache.txt; then
  echo "build.sh: $dir/ was made with another generator than Ninja: delete $dir/ and run again" >&2
  exit 2
fi
if [ "$tests" = ON ]; then
  cmake --preset native >/dev/null
  cmake --build --preset native
else
  cmake --workflow --preset play
fi
