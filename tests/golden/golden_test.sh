#!/usr/bin/env bash
# One golden replay: plays a key script headless to its `end` and compares
# what it prints (golden_lib.sh: a trace of every tick, then the state, screen
# and colours) whole with the checked-in NAME.out next to it. On any
# difference it shows the unified diff, expected first, and fails.
# Usage: golden_test.sh FLIPLINE tests/golden/NAME.keys
set -uo pipefail
source "$(dirname "$0")/golden_lib.sh"
if [ $# -ne 2 ]; then
  echo "usage: $0 FLIPLINE KEYS" >&2
  exit 2
fi
BIN=$1
KEYS=$2
EXPECTED=${KEYS%.keys}.out
WORK=$(mktemp -d /tmp/flipline-golden.XXXXXX)
trap 'rm -rf "$WORK"' EXIT

if [ ! -s "$EXPECTED" ]; then
  echo "FAIL: no expected output $EXPECTED; make it with: bash scripts/golden.sh"
  exit 1
fi
# As flipline plays the script, and with its '# args:' words given on the
# command line as well: the same output both ways.
for way in own given; do
  golden_output "$BIN" "$KEYS" "$way" > "$WORK/actual" 2> "$WORK/err"
  status=$?
  if [ "$status" != 0 ]; then
    echo "FAIL: flipline exited with status $status ($way args):"
    cat "$WORK/err"
    exit 1
  fi
  if ! cmp -s "$EXPECTED" "$WORK/actual"; then
    echo "FAIL: $(basename "$KEYS") no longer plays as recorded in $EXPECTED ($way args):"
    diff -u --label "expected $EXPECTED" --label "actual" "$EXPECTED" "$WORK/actual"
    echo
    echo "If the change is meant, regenerate every golden output and read the diff:"
    echo "  bash scripts/golden.sh"
    exit 1
  fi
done
# The figure of a replay lives through it: one that dies (after a change
# that was regenerated) replays a restarted wave, not the one it was made for.
if ! golden_lives "$WORK/actual"; then
  echo "FAIL: the figure of $(basename "$KEYS") dies ($(grep -E '^(T|D)=' "$WORK/actual" | tr '\n' ' '))"
  echo "Find new keys with: python3 tests/golden/find_keys.py --patterns N, then bash scripts/golden.sh"
  exit 1
fi
