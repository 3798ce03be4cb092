#!/usr/bin/env bash
# Builds the game alone into build-play/ (no tests: on a fresh machine it
# installs only a compiler, CMake and Ninja, and says so) and plays it in
# this terminal.
# Arguments go to the game: bash scripts/play.sh --demo, --seed 7, --help ...
#
# The build's output goes by as it comes, but for the lines a build prints
# when it has nothing to do (the steps of the preset's workflow, the check
# of the source folders, a re-run of CMake, "no work to do"): when the game
# is built already and nothing changed, nothing of the build is shown. What
# setup.sh installs and every error still are.
set -euo pipefail
cd "$(dirname "$0")/.."
idle='^(\[[0-9]+/[0-9]+\] (Re-checking globbed directories|Re-running CMake)\.\.\.|ninja: no work to do\.|-- .*|\[ *[0-9]+%\] Built target .*|Executing workflow step .*|Preset CMake variables:|  [A-Z_]+=.*|)$'
if [ ! -x build-play/flipline ]; then
  echo "play.sh: building the game once, into build-play/ (about 30 s on two cores, 1 min of processor time); later runs start at once" >&2
fi
bash scripts/build.sh | sed -u -E "\#${idle}#d" >&2
exec ./build-play/flipline "$@"
