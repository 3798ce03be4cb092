#!/usr/bin/env bash
# Installs what building and testing flipline needs, where it is missing.
set -euo pipefail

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

if [ ${#need[@]} -gt 0 ]; then
  echo "setup: installing ${need[*]}" >&2
  SUDO=""
  [ "$(id -u)" = 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi
