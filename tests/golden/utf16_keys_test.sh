#!/usr/bin/env bash
# A key script saved as UTF-16 with its byte-order mark (as PowerShell
# 5.1's `>` and Notepad's "Unicode" save it on Windows) plays as the same
# script in UTF-8: a golden replay whose `# args:` flipline reads from the
# script itself, converted to UTF-16 little- and big-endian, prints its .out
# byte for byte. One cut short by a byte is refused, and the message says
# that it is UTF-16.
# Usage: utf16_keys_test.sh FLIPLINE tests/golden/NAME.keys (a script with
# no `# trace:` line: the test reads that from the UTF-8 original).
set -uo pipefail
source "$(dirname "$0")/golden_lib.sh"
BIN=$1
KEYS=$2
EXPECTED=${KEYS%.keys}.out
WORK=$(mktemp -d /tmp/flipline-utf16.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# order, byte-order mark
for way in "LE \xff\xfe" "BE \xfe\xff"; do
  read -r order mark <<< "$way"
  converted="$WORK/utf16${order}.keys"
  { printf "$mark"; iconv -f UTF-8 -t "UTF-16$order" "$KEYS"; } > "$converted"
  golden_output "$BIN" "$converted" > "$WORK/actual" 2> "$WORK/err"
  status=$?
  if [ "$status" != 0 ]; then
    fail "UTF-16$order: flipline exited with status $status: $(cat "$WORK/err")"
  elif ! cmp -s "$EXPECTED" "$WORK/actual"; then
    fail "UTF-16$order: $(basename "$KEYS") does not play as recorded in $EXPECTED:"
    diff -u "$EXPECTED" "$WORK/actual" | head -20
  else
    echo "ok: $(basename "$KEYS") saved as UTF-16$order plays as recorded"
  fi
done

head -c -1 "$WORK/utf16LE.keys" > "$WORK/cut.keys"
"$BIN" --headless --keys "$WORK/cut.keys" > "$WORK/actual" 2> "$WORK/err"
status=$?
if [ "$status" = 0 ] || ! grep -q "UTF-16" "$WORK/err"; then
  fail "a UTF-16 script cut short: status $status, '$(cat "$WORK/err")'"
else
  echo "ok: a UTF-16 script cut short is refused: $(cat "$WORK/err")"
fi
[ "$failures" = 0 ]
