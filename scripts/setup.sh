#!/usr/bin/env bash
# Installs, where it is missing, what flipline needs, and says what it
# installs.
#
#   bash scripts/setup.sh                what building the game needs: a
#                                        compiler, CMake and Ninja
#   bash scripts/setup.sh --test-tools   also everything the tests need, so
#                                        that no test installs anything:
#                                        GoogleTest, tmux, kitty under Xvfb
#                                        with keys from xdotool, groff for the
#                                        man page, lintian for the Debian
#                                        package, clang with libFuzzer and
#                                        clang-format, the libraries of the
#                                        benchmarks, and mingw-w64 and wine
#                                        for the Windows build and its tests,
#                                        emscripten, Chromium, node and npm
#                                        for the browser build and its tests
#                                        (and `npm ci` in web/: xterm.js and
#                                        puppeteer-core, pinned in
#                                        web/package-lock.json)
#   bash scripts/setup.sh --screenshot-tools
#                                        what scripts/screenshot.sh needs:
#                                        kitty under Xvfb, fonts with the
#                                        game's Chinese glyphs, xwd, netpbm
#
# FLIPLINE_TEST_TOOLS=1 in the environment asks for the test tools as
# --test-tools does.
set -euo pipefail

test_tools=${FLIPLINE_TEST_TOOLS:-0}
screenshot_tools=0
for arg in "$@"; do
  case $arg in
    --test-tools) test_tools=1 ;;
    --screenshot-tools) screenshot_tools=1 ;;
    *) echo "usage: bash scripts/setup.sh [--test-tools] [--screenshot-tools]" >&2; exit 2 ;;
  esac
done

need=()
have_cmd() { command -v "$1" >/dev/null 2>&1; }
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

# Building the game.
have_cmd cmake || need+=(cmake)
have_cmd ninja || need+=(ninja-build)
have_cmd g++ || need+=(g++)
why="to build flipline"

if [ "$test_tools" = 1 ]; then
  why="to build flipline and run its tests"
  # The unit, scenario and golden tests.
  have_pkg libgtest-dev || need+=(libgtest-dev)
  # tests/e2e/tmux_*_test.sh: the game in tmux.
  have_cmd tmux || need+=(tmux)
  have_cmd locale || need+=(locales)
  # tests/e2e/kitty_keys_test.sh: kitty drawing with software GL in a virtual
  # X server, and xdotool to hold keys down in it.
  have_cmd kitty || need+=(kitty)
  have_cmd Xvfb || need+=(xvfb)
  have_cmd xdotool || need+=(xdotool)
  have_pkg libgl1-mesa-dri || need+=(libgl1-mesa-dri)
  have_pkg fonts-dejavu-core || need+=(fonts-dejavu-core)
  # tests/install/man_page_test.sh: the man page formatted without a warning.
  have_cmd groff || need+=(groff-base)
  # tests/install/package_test.sh: the Debian package checked by lintian.
  have_cmd lintian || need+=(lintian)
  # bench/: Google Benchmark, and ncurses for the output comparison.
  have_pkg libbenchmark-dev || need+=(libbenchmark-dev)
  have_pkg libncurses-dev || need+=(libncurses-dev)
  have_cmd pkg-config || need+=(pkg-config)
  # The sanitizer build and scripts/fuzz.sh: clang with libFuzzer and the
  # sanitizers' runtimes. scripts/format.sh: clang-format.
  have_cmd clang++ || need+=(clang)
  have_cmd clang-format || have_cmd clang-format-14 || need+=(clang-format)
  compgen -G '/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a' >/dev/null ||
    need+=(libclang-rt-14-dev)
  # The windows stage: flipline.exe cross-built with mingw-w64, its tests
  # run under 64-bit wine (no 32-bit wine: no i386 packages) and against
  # GoogleTest built from the sources libgtest-dev brings (/usr/src).
  have_cmd x86_64-w64-mingw32-g++-posix || need+=(g++-mingw-w64-x86-64-posix)
  [ -x /usr/lib/wine/wine64 ] || need+=(wine64)
  have_cmd wine || need+=(wine)
  # The web stage: the game built with emscripten, the page tested in
  # headless Chromium (puppeteer-core drives the system's browser, it
  # downloads none) with a font that has the game's Chinese glyphs, and the
  # headless runner under node.
  have_cmd emcc || need+=(emscripten)
  have_cmd chromium || need+=(chromium)
  have_pkg fonts-wqy-zenhei || need+=(fonts-wqy-zenhei)
  have_cmd node || need+=(nodejs)
  have_cmd npm || need+=(npm)
fi

if [ "$screenshot_tools" = 1 ]; then
  [ "$test_tools" = 1 ] || why="to make the screenshot"
  have_cmd kitty || need+=(kitty)
  have_cmd Xvfb || need+=(xvfb)
  have_cmd xdotool || need+=(xdotool)
  have_pkg libgl1-mesa-dri || need+=(libgl1-mesa-dri)
  have_pkg fonts-dejavu-core || need+=(fonts-dejavu-core)
  # Without a font that has them the game's texts come out as empty boxes.
  have_pkg fonts-wqy-microhei || need+=(fonts-wqy-microhei)
  have_cmd xwd || need+=(x11-apps)
  have_cmd xwdtopnm || need+=(netpbm)
fi

if [ ${#need[@]} -gt 0 ]; then
  echo "setup: installing ${need[*]} ($why)" >&2
  SUDO=""
  [ "$(id -u)" = 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
  echo "setup: installed ${need[*]}" >&2
fi

# The page's packages, from the registry as web/package-lock.json pins them,
# again whenever the lock is newer than what was installed.
if [ "$test_tools" = 1 ]; then
  web=$(cd "$(dirname "$0")/../web" && pwd)
  if [ ! -f "$web/node_modules/.package-lock.json" ] ||
     [ "$web/package-lock.json" -nt "$web/node_modules/.package-lock.json" ]; then
    echo "setup: npm ci in web/ (xterm.js, puppeteer-core)" >&2
    (cd "$web" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
    echo "setup: installed web/node_modules" >&2
  fi
fi
