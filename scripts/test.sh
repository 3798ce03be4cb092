#!/usr/bin/env bash
# Builds flipline and runs every test: unit, scenario and end-to-end.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
cd build
ctest --output-on-failure -j "$(nproc)"
