#!/usr/bin/env bash
# Installs what building flipline needs, where it is missing.
#
#   bash scripts/setup.sh                what building and the unit tests need
#   bash scripts/setup.sh --test-tools   also what the end-to-end tests drive
#                                        (kitty under Xvfb, keys from xdotool)
#                                        and clang for the fuzz targets
#
# FLIPLINE_TEST_TOOLS=1 in the environment asks for the test tools as
# --test-tools does (so that it can be passed on through scripts/build.sh);
# FLIPLINE_BENCH=1 adds the benchmark library.
set -euo pipefail

test_tools=${FLIPLINE_TEST_TOOLS:-0}
for arg in "$@"; do
  case $arg in
    --test-tools) test_tools=1 ;;
    *) echo "usage: bash scripts/setup.sh [--test-tools]" >&2; exit 2 ;;
  esac
done

need=()
have_cmd() { command -v "$1" >/dev/null 2>&1; }
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

have_cmd cmake || need+=(cmake)
have_cmd ninja || need+=(ninja-build)
have_cmd g++ || need+=(g++)
have_cmd tmux || need+=(tmux)
have_cmd locale || need+=(locales)
have_pkg libgtest-dev || need+=(libgtest-dev)
if [ "${FLIPLINE_BENCH:-0}" = 1 ]; then have_pkg libbenchmark-dev || need+=(libbenchmark-dev); fi
if [ "$test_tools" = 1 ]; then
  # tests/e2e/kitty_keys_test.sh: kitty drawing with software GL in a virtual
  # X server, and xdotool to hold keys down in it.
  have_cmd kitty || need+=(kitty)
  have_cmd Xvfb || need+=(xvfb)
  have_cmd xdotool || need+=(xdotool)
  have_pkg libgl1-mesa-dri || need+=(libgl1-mesa-dri)
  have_pkg fonts-dejavu-core || need+=(fonts-dejavu-core)
  # scripts/fuzz.sh: clang with libFuzzer and the sanitizers' runtimes.
  have_cmd clang++ || need+=(clang)
  compgen -G '/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a' >/dev/null ||
    need+=(libclang-rt-14-dev)
fi

if [ ${#need[@]} -gt 0 ]; then
  echo "setup: installing ${need[*]}" >&2
  SUDO=""
  [ "$(id -u)" = 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi
