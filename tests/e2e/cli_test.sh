#!/usr/bin/env bash
# The command line: help and version, usage errors with status 2, and a clear
# word when standard input or output is no terminal.
set -uo pipefail
BIN=$1
WORK=$(mktemp -d /tmp/flipline-cli.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
failures=0
expect() {  # description, status wanted, pattern wanted on stdout or stderr, command...
  local what=$1 want=$2 pattern=$3
  shift 3
  "$@" > "$WORK/out" 2> "$WORK/err" < /dev/null
  local got=$?
  if [ "$got" != "$want" ] || ! grep -q -e "$pattern" "$WORK/out" "$WORK/err"; then
    echo "FAIL: $what: status $got (want $want); output:"
    cat "$WORK/out" "$WORK/err"
    failures=$((failures + 1))
  fi
}

printf '# seed 3\n1 hold U\n' > "$WORK/ok.keys"
expect "--help" 0 "--record FILE" "$BIN" --help
expect "--help lists --replay" 0 "--replay FILE" "$BIN" --help
expect "--version" 0 "^flipline [0-9]" "$BIN" --version
expect "unknown option" 2 "unknown option: --fly" "$BIN" --fly
expect "a stray word" 2 "unknown option: play" "$BIN" play
expect "bad seed" 2 "--seed takes" "$BIN" --seed x
expect "seed without value" 2 "needs a value" "$BIN" --seed
expect "record and replay" 2 "do not go together" "$BIN" --record "$WORK/a" --replay "$WORK/ok.keys"
expect "trace without a file" 2 "--trace-file" "$BIN" --trace X
expect "unknown trace name" 2 "unknown name 'Nope'" "$BIN" --trace X,Nope --trace-file "$WORK/t"
expect "set and record" 2 "do not go together" "$BIN" --set Win=6 --record "$WORK/a"
expect "set of an unknown name" 2 "unknown name 'Nope'" "$BIN" --set Nope=1
expect "set of a bad value" 2 "bad value for X" "$BIN" --set X=high
expect "not a terminal" 2 "--headless" "$BIN" --seed 1
expect "not a terminal, replay" 2 "--headless" "$BIN" --replay "$WORK/ok.keys"
# Output not a terminal either: the message goes to standard error.
"$BIN" > "$WORK/pipe.out" 2> "$WORK/pipe.err" < /dev/null | cat
[ "$(wc -l < "$WORK/pipe.err")" = 1 ] || { echo "FAIL: the message is not one line"; failures=$((failures + 1)); }
[ "$failures" = 0 ] || exit 1
echo ok
