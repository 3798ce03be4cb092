#!/usr/bin/env bash
# Regenerates the expected outputs of the golden replays after a deliberate
# change to the game: for every tests/golden/NAME.keys, NAME.out becomes what
# the game prints for it now (tests/golden/golden_lib.sh says what that is).
# Then it shows `git diff --stat tests/golden`: read what moved
# (git diff tests/golden) before committing the new outputs.
#
#   bash scripts/golden.sh              builds into build-play/ first (scripts/build.sh)
#   bash scripts/golden.sh BINARY       uses that flipline, builds nothing
set -euo pipefail
if [ $# -ge 1 ]; then
  bin=$1
  case $bin in /*) ;; *) bin=$PWD/$bin ;; esac
fi
cd "$(dirname "$0")/.."
if [ $# -eq 0 ]; then
  bash scripts/build.sh
  bin=$PWD/build-play/flipline
fi
source tests/golden/golden_lib.sh
[ -x "$bin" ] || { echo "golden.sh: no flipline binary at $bin" >&2; exit 2; }

shopt -s nullglob
scripts=(tests/golden/*.keys)
[ ${#scripts[@]} -gt 0 ] || { echo "golden.sh: no key scripts in tests/golden" >&2; exit 2; }
for keys in "${scripts[@]}"; do
  out=${keys%.keys}.out
  golden_output "$bin" "$keys" > "$out.new"
  mv "$out.new" "$out"
  # The figure of each replay is meant to live; say so when it no longer does.
  if ! golden_lives "$out"; then
    echo "golden.sh: warning: the figure of $keys dies" \
         "($(grep -E '^(T|D)=' "$out" | tr '\n' ' ')); find new keys with tests/golden/find_keys.py" >&2
  fi
  echo "wrote $out"
done
git diff --stat -- tests/golden || true
# New outputs are not in the diff yet.
git status --short --untracked-files=all -- 'tests/golden/*.out' | grep '^??' || true
