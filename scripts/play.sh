#!/usr/bin/env bash
# Builds the game alone (no tests: on a fresh machine it installs only a
# compiler, CMake and Ninja, and says so) and plays it in this terminal.
# Arguments go to the game: bash scripts/play.sh --demo, --seed 7, --help ...
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh >&2
exec ./build/flipline "$@"
