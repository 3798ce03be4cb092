#!/usr/bin/env bash
# Serves the browser game, build-web/site/, on this machine only:
#
#   bash scripts/serve-web.sh [PORT]     default 8060; then open the address
#                                        it prints in a browser
#
# The site is made by `cmake --workflow --preset web` (docs/web.md).
# python3's http.server gives .wasm files the application/wasm type the
# browser needs to compile them as they load.
set -euo pipefail
cd "$(dirname "$0")/.."

port=${1:-8060}
if [[ ! $port =~ ^[0-9]{1,5}$ ]] || ((port < 1 || port > 65535)) || [ $# -gt 1 ]; then
  echo "usage: bash scripts/serve-web.sh [PORT]   (PORT from 1 to 65535, default 8060)" >&2
  exit 2
fi
site=build-web/site
for file in index.html page.js help.js flipline.js flipline.wasm xterm.js xterm.css; do
  if [ ! -f "$site/$file" ]; then
    echo "serve-web: $site/$file is missing; build the site first:" >&2
    echo "    bash scripts/setup.sh --test-tools     # emscripten, node and npm, where missing" >&2
    echo "    cmake --workflow --preset web" >&2
    exit 1
  fi
done
command -v python3 >/dev/null 2>&1 || { echo "serve-web: python3 is needed to serve the site" >&2; exit 1; }

echo "flipline in a browser: http://127.0.0.1:$port/  (Ctrl-C stops the server)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
