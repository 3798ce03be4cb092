#!/usr/bin/env bash
# Builds flipline and plays it in this terminal. Arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh >&2
exec ./build/flipline "$@"
