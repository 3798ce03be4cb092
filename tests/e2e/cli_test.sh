#!/usr/bin/env bash
# The command line: help and version wherever they stand, usage errors with
# their messages and status 2, the warning for a --set that the start undoes,
# the examples of docs/headless.md as written, and a clear word when standard
# input or output is no terminal.
set -uo pipefail
BIN=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
WORK=$(mktemp -d /tmp/flipline-cli.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() {
  echo "FAIL: $1; status $2; standard output, then standard error:"
  cat "$WORK/out" "$WORK/err"
  failures=$((failures + 1))
}
run() { "$@" > "$WORK/out" 2> "$WORK/err" < /dev/null; }

# expect DESCRIPTION STATUS PATTERN COMMAND...: the status, and the pattern
# somewhere in standard output or standard error.
expect() {
  local what=$1 want=$2 pattern=$3
  shift 3
  run "$@"
  local got=$?
  if [ "$got" != "$want" ] || ! grep -q -e "$pattern" "$WORK/out" "$WORK/err"; then fail "$what" "$got"; fi
}

# bad MESSAGE ARGS...: status 2, nothing on standard output, "flipline:
# MESSAGE" as the first line of standard error (only its start when MESSAGE
# ends in "..."), and the usage after it.
bad() {
  local message=$1
  shift
  run "$BIN" "$@"
  local got=$? first
  first=$(head -n 1 "$WORK/err")
  local want="flipline: $message"
  if [[ $message == *... ]]; then
    want=${want%...}
    first=${first:0:${#want}}
  fi
  if [ "$got" != 2 ] || [ -s "$WORK/out" ] || [ "$first" != "$want" ] ||
     ! grep -q '^usage: flipline ' "$WORK/err"; then
    fail "flipline $* (want: $want)" "$got"
  fi
}

printf '# seed 3\n1 hold U\n' > "$WORK/ok.keys"
printf '1 hold U\n2 hold Q\n' > "$WORK/bad.keys"

expect "--help" 0 "--record FILE" "$BIN" --help
expect "--help lists --replay" 0 "--replay FILE" "$BIN" --help
expect "--help lists --scores" 0 "--scores " "$BIN" --help
expect "--help lists --no-scores" 0 "--no-scores " "$BIN" --help
expect "-h" 0 "--record FILE" "$BIN" -h
expect "--version" 0 "^flipline [0-9]" "$BIN" --version
expect "--version after --headless" 0 "^flipline [0-9]" "$BIN" --headless --version
expect "--version before --headless" 0 "^flipline [0-9]" "$BIN" --version --headless
expect "--help after a bad option" 0 "--record FILE" "$BIN" --fly --help
expect "--help in place of a value" 0 "--record FILE" "$BIN" --headless --keys --help
expect "--help names --lang" 0 "--lang LANG" "$BIN" --help
expect "--help names --freeze-at" 0 "--freeze-at N" "$BIN" --help

bad "unknown option: '--fly'" --fly
bad "unknown option: 'play'" play
bad "unknown option: '--fly'" --headless --fly=high --ticks 1
bad "--headless takes no value" --headless=1 --ticks 1
bad "--seed needs a value: --seed N" --seed
bad "--seed needs a value: --seed N" --seed=
bad "--seed takes a whole number from 0 to 4294967295, not 'abc'" --seed abc
bad "--seed takes a whole number from 0 to 4294967295, not '-1'" --headless --seed=-1 --ticks 1
bad "--keys needs a value: --keys FILE" --headless --keys=
bad "--keys needs a value: --keys FILE" --headless --keys --ticks 5
bad "--ticks takes a whole number from 1 to 9223372036854775807, not '0'" --headless --ticks 0
bad "--freeze-at takes a whole number from 1 to 9223372036854775807, not 'x'" --freeze-at x
bad "--freeze-at and --ticks do not go together (each ends the run after its tick)" --freeze-at 5 --ticks 5
bad "--freeze-at is an option of the terminal game, not of --headless..." --headless --freeze-at 5
bad "--trace: an empty name in 'X,'" --trace X, --trace-file "$WORK/t"
bad "--trace: an empty name in 'X,'" --headless --trace X,
bad "--trace: unknown name 'Foo'; the names are X Y Vx Vy ..." --trace Foo --trace-file "$WORK/t"
bad "--trace: unknown name 'Ll[4]' (Ll is Ll[0..3])" --headless --trace 'Ll[4]'
bad "--print: unknown section 'all' (state, screen, colors, entities)" --headless --print all
bad "--print: an empty section in 'state,'" --headless --print state,
bad "--set takes NAME=VALUE, not 'X'" --set X
bad "--set: unknown name 'Nope'; the names are X Y ..." --set Nope=1
bad "--set: unknown name 'Bway[1008][0]' (Bway is Bway[0..1007][0..1])" --headless --set 'Bway[1008][0]=1' --ticks 1
bad "--set X takes a number, not 'high'" --set X=high
bad "--set Hui takes a finite number, not 'nan': the game never makes NaN or an infinity" --headless --set Hui=nan --ticks 1
bad "--set Win takes a whole number from 0 to 6, not '99'" --set Win=99
bad "--set Win takes a whole number from 0 to 6, not '-1'" --headless --set Win=-1 --ticks 1
bad "--set Ren takes a whole number from 1 to 5, not '6'" --headless --set Ren=6 --ticks 1
bad "--set L takes a whole number from 0 to 4, not '5'" --headless --set L=5 --ticks 1
bad "--set Boss takes a whole number from 0 to 3, not '4'" --headless --set Boss=4 --ticks 1
bad "--set D takes a whole number from 0 to 2147483647, not '-1'" --headless --set D=-1 --ticks 1
bad "--set Blomax takes a whole number from 1 to 2147483647, not '0'" --set Blomax=0
# Both ends of a range; blanks on either side alike; the value quoted as
# plain text.
while IFS='|' read -r message args; do
  eval "bad \"\$message\" $args"
done << 'TABLE'
--ticks takes a whole number from 1 to 9223372036854775807, not '9223372036854775808'|--headless --ticks 9223372036854775808
--ticks takes a whole number from 1 to 9223372036854775807, not '5 '|--ticks '5 '
--set Blomax takes a whole number from 1 to 2147483647, not '2147483648'|--set Blomax=2147483648
--set Bblo takes a whole number from -2147483648 to 2147483647, not '-2147483649'|--headless --set Bblo=-2147483649 --ticks 1
--set X: '1e39' is out of a float's range (from -3.40282347e+38 to 3.40282347e+38, and nothing nearer 0 than 1.40129846e-45 but 0)|--set X=1e39
--set Y: '-1e39' is out of a float's range (from -3.40282347e+38 to 3.40282347e+38, ...|--headless --set Y=-1e39 --ticks 1
--set X takes a number, not ' 3.5'|--set 'X= 3.5'
--set X takes a number, not '3.5 '|--headless --set 'X=3.5 ' --ticks 1
--set Win takes a whole number from 0 to 6, not ' 3'|--set 'Win= 3'
--set X takes a number, not '0x1p3'|--set X=0x1p3
--set X takes a number, not '+3'|--set X=+3
--set X takes a number, not '?[2J'|--set X=$'\e[2J'
unknown option: '--fly?]0;x?'|$'--fly\e]0;x\a'
--seed takes a whole number from 0 to 4294967295, not '12345678901234567890123456789012345678901234567890123456789012345678901234567890...'|--seed 123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890
TABLE
bad "--lang takes zh or en, not 'fr'" --lang fr
bad "--lang takes zh or en, not 'EN'" --headless --lang=EN --ticks 1
bad "--lang needs a value: --lang LANG" --headless --ticks 1 --lang
bad "--keys goes with --headless: flipline --headless --keys FILE" --keys "$WORK/ok.keys"
bad "--no-sleep is an option of the terminal game, not of --headless" --headless --no-sleep --ticks 1
bad "--no-sleep takes no value" --no-sleep=1
bad "--print goes with --headless: flipline --headless --print SECTIONS" --seed 1 --print state
bad "--record is an option of the terminal game, not of --headless" --headless --record "$WORK/a" --ticks 1
bad "--replay is an option of the terminal game, not of --headless" --replay "$WORK/ok.keys" --headless
bad "--trace-file is an option of the terminal game, not of --headless" --headless --trace X --trace-file "$WORK/t"
bad "--seed may be given only once" --seed 1 --seed=2
bad "--ticks may be given only once" --headless --ticks 1 --ticks 2
bad "--headless may be given only once" --headless --headless --ticks 1
bad "--lang may be given only once" --headless --lang en --ticks 1 --lang=zh
bad "--record and --replay do not go together" --record "$WORK/a" --replay "$WORK/ok.keys"
bad "--demo and --set do not go together" --demo --set Win=6
bad "--demo is an option of the terminal game, not of --headless" --headless --demo --ticks 1
bad "--set and --record do not go together (a recording carries only keys)" --set Win=6 --record "$WORK/a"
bad "--trace needs --trace-file FILE (the terminal shows the game)" --trace X
bad "--headless needs something to run or show: --ticks N, --keys FILE, --print SECTIONS or --trace NAMES" --headless
bad "--headless needs something to run or show: ..." --headless --seed 1 --set Win=6
bad "--scores goes alone" --seed 1 --scores
bad "--scores is an option of the terminal game, not of --headless" --headless --scores
bad "--no-scores is an option of the terminal game, not of --headless" --headless --no-scores --ticks 1

# --scores: the best ten of the record, with no terminal needed (the
# record here is the test's own, never the home's).
export XDG_STATE_HOME="$WORK/state"
expect "--scores with no record yet" 0 "^No games kept yet ($WORK/state/flipline/scores.txt)\.$" "$BIN" --scores
mkdir -p "$WORK/state/flipline"
{
  echo "flipline scores 1"
  for i in $(seq 12 -1 1); do printf '2025-01-%02dT10:00:00Z %d quit 3 %d 2 60.000\n' "$i" "$((100 + i))" "$i"; done
} > "$WORK/state/flipline/scores.txt"
run "$BIN" --scores
status=$?
# A title, a head, and the ten with the fewest deaths, fewest first.
[ "$status" = 0 ] && [ ! -s "$WORK/err" ] && [ "$(wc -l < "$WORK/out")" = 12 ] &&
  sed -n 3p "$WORK/out" | grep -qE '^ 1  quit +3/7 +2 +0 +1 +1:00 +100% +2025-01-01  101$' &&
  sed -n 12p "$WORK/out" | grep -qE '^10  quit .* 110$' || fail "--scores of twelve games" "$status"
# A long path keeps the heading within 80 columns, the file's own name in it.
# long_heading WHAT STATE_HOME START END: --scores with XDG_STATE_HOME, its
# first line starting and ending so, the path's middle left out.
long_heading() {
  run env XDG_STATE_HOME="$2" "$BIN" --scores
  local status=$? heading
  heading=$(head -n 1 "$WORK/out")
  [ "$status" = 0 ] && [ "${#heading}" -le 80 ] && [[ $heading == "$3/"*"..."*"$4" ]] ||
    fail "--scores of $1 with a long path: $heading" "$status"
}
long_state="$WORK/$(printf 'state%.0s' $(seq 16))"
mkdir -p "$long_state/flipline" "$long_state/empty"
cp "$WORK/state/flipline/scores.txt" "$long_state/flipline/scores.txt"
long_heading "a record" "$long_state" "The best games (" "state/flipline/scores.txt):"
long_heading "no record" "$long_state/empty" "No games kept yet (" "/empty/flipline/scores.txt)."
printf 'flipline scores 1\nnot a game\n' > "$WORK/state/flipline/scores.txt"
expect "--scores of a damaged record" 1 "scores.txt is damaged (line 2 is no game" "$BIN" --scores
[ "$(cat "$WORK/state/flipline/scores.txt")" = "$(printf 'flipline scores 1\nnot a game')" ] ||
  fail "--scores changed a damaged record" 0
expect "--scores with no place for a record" 1 "neither XDG_STATE_HOME nor HOME" env -u HOME XDG_STATE_HOME=relative "$BIN" --scores

# A key script's fault names the file and the line; no usage follows.
run "$BIN" --headless --keys "$WORK/bad.keys"
status=$?
[ "$status" = 2 ] &&
  [ "$(cat "$WORK/err")" = "flipline: '$WORK/bad.keys': line 2: keys are letters of LRUD, or -: '2 hold Q'" ] ||
  fail "a bad key script" "$status"
run "$BIN" --replay "$WORK/bad.keys"
status=$?
[ "$status" = 2 ] && grep -q "line 2" "$WORK/err" || fail "a bad key script to replay" "$status"
printf '1 hold U\n' > "$WORK/seedless.keys"
run "$BIN" --replay "$WORK/seedless.keys"
status=$?
[ "$status" = 2 ] && [ "$(cat "$WORK/err")" = "flipline: '$WORK/seedless.keys' names no seed ('# seed N'); give --seed" ] ||
  fail "a recording to replay without a seed" "$status"
# A seed out of range is said to be one, never taken for no seed (the
# headless runner would play its default seed).
printf '# seed 99999999999999999999\n1 hold U\n' > "$WORK/huge-seed.keys"
for mode in "--replay" "--headless --keys"; do
  run "$BIN" $mode "$WORK/huge-seed.keys"
  status=$?
  [ "$status" = 2 ] && [ "$(cat "$WORK/err")" = "flipline: '$WORK/huge-seed.keys': line 1: the seed '99999999999999999999' is out of range: a seed is a whole number from 0 to 4294967295" ] ||
    fail "$mode of a recording whose seed is out of range" "$status"
done

# A key script is a regular file of a sane size, refused at once with the
# reason otherwise; a bad line or a file name is quoted as text, never sent
# raw to the terminal. A reader that ran away would meet the memory and
# time limits here (the limit on memory is for this plain build, not for
# one with AddressSanitizer).
printf '\xef\xbb\xbf# seed 3\n1 hold U\n' > "$WORK/marked.keys"
mkfifo "$WORK/fifo.keys"
mkdir "$WORK/folder.keys"
truncate -s $((32 * 1024 * 1024 + 1)) "$WORK/large.keys"
printf '1 hold U\n2 hold \033]0;owned\007\033[2J\r$ \n' > "$WORK/escapes.keys"
{ printf '1 hold U\n2 hold '; head -c 10000000 /dev/zero | tr '\0' U; printf 'x\n'; } > "$WORK/long.keys"
odd_name="$WORK/$(printf 'odd\033[2Jname').keys"
# refused DESCRIPTION MESSAGE ARGS...: status 2 and exactly MESSAGE on
# standard error, within 20 s and a gigabyte of memory.
refused() {
  local what=$1 want=$2
  shift 2
  (ulimit -v 1000000 && timeout 20 "$BIN" "$@") > "$WORK/out" 2> "$WORK/err" < /dev/null
  local got=$?
  [ "$got" = 2 ] && [ "$(cat "$WORK/err")" = "$want" ] || fail "$what" "$got"
}
no_file="flipline: cannot read the key script"
refused "--keys /dev/zero" "$no_file '/dev/zero': it is a character device, not a file" --headless --keys /dev/zero
refused "--replay /dev/zero" "$no_file '/dev/zero': it is a character device, not a file" --replay /dev/zero
refused "--keys a FIFO" "$no_file '$WORK/fifo.keys': it is a FIFO, not a file" --headless --keys "$WORK/fifo.keys"
refused "--replay a FIFO" "$no_file '$WORK/fifo.keys': it is a FIFO, not a file" --replay "$WORK/fifo.keys"
refused "--keys a directory" "$no_file '$WORK/folder.keys': Is a directory" --headless --keys "$WORK/folder.keys"
refused "--keys a file larger than any recording" \
  "$no_file '$WORK/large.keys': it is larger than 33554432 bytes, more than any recording" \
  --headless --keys "$WORK/large.keys"
refused "--keys a name with an escape sequence" "$no_file '$WORK/odd?[2Jname.keys': No such file or directory" \
  --headless --keys "$odd_name"
refused "a line with escape sequences" \
  "flipline: '$WORK/escapes.keys': line 2: keys are letters of LRUD, or -: '2 hold ?]0;owned??[2J?\$ '" \
  --headless --keys "$WORK/escapes.keys"
refused "a line of ten megabytes" \
  "flipline: '$WORK/long.keys': line 2: keys are letters of LRUD, or -: '2 hold $(printf 'U%.0s' $(seq 73))...'" \
  --headless --keys "$WORK/long.keys"
run "$BIN" --headless --keys "$WORK/marked.keys" --ticks 1 --trace Up
status=$?
[ "$status" = 0 ] && [ ! -s "$WORK/err" ] && [ "$(cat "$WORK/out")" = "tick=1 Up=1" ] ||
  fail "a key script with a byte-order mark" "$status"
# A key script's '# args:' line: the run starts as the game it records, the
# command line's options over it; a bad line is named with the file's name
# and the line's number, before any terminal is needed.
GOLDEN=$(dirname "$0")/../golden
"$BIN" --headless --keys "$GOLDEN/boss1_fight.keys" --ticks 3 --trace Win,Blomax > "$WORK/out" 2> "$WORK/err" < /dev/null
status=$?
[ "$status" = 0 ] && [ "$(head -1 "$WORK/out")" = "tick=1 Win=1 Blomax=100000" ] || fail "the boss fight's own args" "$status"
"$BIN" --headless --keys "$GOLDEN/boss1_fight.keys" --set Blomax=300 --ticks 3 --trace Win,Blomax > "$WORK/out" 2> "$WORK/err" < /dev/null
status=$?
[ "$status" = 0 ] && [ "$(head -1 "$WORK/out")" = "tick=1 Win=1 Blomax=300" ] || fail "the command line's set over the args'" "$status"
printf '# seed 3\n# args: --set Win=1 --record r.keys\n1 hold U\n' > "$WORK/args.keys"
printf '# seed 3\n\n# args: --set X=\033[2J\n1 hold U\n' > "$WORK/escape.keys"
for mode in "--headless --keys" "--replay"; do
  run "$BIN" $mode "$WORK/args.keys"
  status=$?
  [ "$status" = 2 ] && [ "$(cat "$WORK/err")" = "flipline: '$WORK/args.keys': line 2: # args: only --seed, --set, --lang and --speed go here, not --record" ] ||
    fail "a key script's args with --record, $mode" "$status"
  run "$BIN" $mode "$WORK/escape.keys"
  status=$?
  [ "$status" = 2 ] && [ "$(cat "$WORK/err")" = "flipline: '$WORK/escape.keys': line 3: # args: --set X takes a number, not '?[2J'" ] ||
    fail "a key script's args with an escape, $mode" "$status"
done
# A replay takes the args' sets and warns of one the start undoes, then
# finds no terminal.
printf '# seed 3\n# args: --set T=5\n1 hold U\n' > "$WORK/undone.keys"
run "$BIN" --replay "$WORK/undone.keys"
status=$?
[ "$status" = 2 ] && grep -q "^flipline: warning: --set T=5 is undone: the start of the attempt sets T anew$" "$WORK/err" &&
  grep -q "must be a terminal" "$WORK/err" || fail "the warning for a replay's own set" "$status"

# A set that the start undoes: a warning, and the run goes on.
run "$BIN" --headless --set Blo=0 --ticks 2 --trace T
status=$?
[ "$status" = 0 ] && [ "$(cat "$WORK/err")" = "flipline: warning: --set Blo=0 is undone: the start of the wave sets Blo anew" ] &&
  [ "$(wc -l < "$WORK/out")" = 2 ] || fail "a set that the wave's start undoes" "$status"
run "$BIN" --set T=5 --seed 1
status=$?
[ "$status" = 2 ] && grep -q "^flipline: warning: --set T=5 is undone: the start of the attempt sets T anew$" "$WORK/err" &&
  grep -q "must be a terminal" "$WORK/err" || fail "the warning before the terminal game" "$status"
run "$BIN" --headless --set D=1 --set L=3 --ticks 1 --trace L
status=$?
[ "$status" = 0 ] && [ ! -s "$WORK/err" ] && [ "$(cat "$WORK/out")" = "tick=1 L=3" ] ||
  fail "a retry keeps its pattern without a warning" "$status"

# The headless runner's examples in docs/headless.md, as written there
# (./build/flipline is $BIN).
(
  cd "$WORK" || exit 1
  printf '5 hold U\n6 hold -\n' > jump.keys
  "$BIN" --headless --seed 1 --keys jump.keys --ticks 20 --trace X,Vx,Up > out 2> err
) < /dev/null
status=$?
[ "$status" = 0 ] && [ ! -s "$WORK/err" ] && [ "$(wc -l < "$WORK/out")" = 20 ] &&
  grep -q "^tick=5 X=" "$WORK/out" || fail "docs/headless.md's jump" "$status"
(
  cd "$WORK" || exit 1
  printf '1 type n\n' > keep.keys
  "$BIN" --headless --seed 1 --set Win=6 --set Blomax=100000 --keys keep.keys --print state,screen > out 2> err
) < /dev/null
status=$?
[ "$status" = 0 ] && [ ! -s "$WORK/err" ] && grep -q "YOU WIN !" "$WORK/out" || fail "docs/headless.md's last wave" "$status"

# --lang en over the whole game won of the golden replays: the same trace
# tick by tick and the same state at the end; the last screen in English.
GOLDEN=$(dirname "$0")/../golden/game_won.keys
MANY=T,X,Y,Vx,Vy,Up,Down,Upt,Ren,Blo,Blomax,Exp,Lv,Lvl,D,Win,L,Boss,Bblo,Bwhat1,Bwhat2,Bwhat3,Bx1,By1,Bx2,By2,Bx3,By3,Fire,Fir,Water,Wind,Thun,Magne,Biao,Kill,Killb,Ice,Drug,bl,br
for lang in zh en; do
  "$BIN" --headless --keys "$GOLDEN" --set Biao=1000000 --set Blomax=100000 --trace "$MANY" --print state \
    --lang "$lang" > "$WORK/$lang.trace" 2> "$WORK/err" < /dev/null || fail "the game won, --lang $lang" $?
  "$BIN" --headless --keys "$GOLDEN" --set Biao=1000000 --set Blomax=100000 --print screen \
    --lang "$lang" > "$WORK/$lang.screen" 2>> "$WORK/err" < /dev/null || fail "the screen, --lang $lang" $?
done
[ "$(grep -c '^tick=' "$WORK/en.trace")" -gt 5000 ] && grep -qx 'Win=6' "$WORK/en.trace" &&
  cmp -s "$WORK/zh.trace" "$WORK/en.trace" || fail "--lang en plays the game won otherwise" "-"
grep -q "YOU WIN !" "$WORK/en.screen" && grep -q "^  Lvl:  [0-9]* *XP: " "$WORK/en.screen" &&
  ! grep -q "级别" "$WORK/en.screen" && grep -q "级别: " "$WORK/zh.screen" || fail "the last screen in English" "-"
expect "not a terminal, English" 2 "must be a terminal" "$BIN" --seed 1 --lang en

# The terminal's command lines of docs/terminal.md pass the parser and only then
# find no terminal.
expect "not a terminal" 2 "--headless" "$BIN" --seed 1
expect "not a terminal, record" 2 "must be a terminal" "$BIN" --seed 1 --record "$WORK/r" --trace X,Up --trace-file "$WORK/t"
expect "not a terminal, replay" 2 "must be a terminal" "$BIN" --replay "$WORK/ok.keys" --seed 2 --trace X --trace-file "$WORK/t"
expect "not a terminal, sets" 2 "must be a terminal" "$BIN" --seed 1 --set Win=6 --set Blomax=100000
expect "not a terminal, demo" 2 "must be a terminal" "$BIN" --demo --trace T --trace-file "$WORK/t"
expect "not a terminal, joined values" 2 "must be a terminal" "$BIN" --seed=1 --trace-file="$WORK/t"
expect "not a terminal, no scores" 2 "must be a terminal" "$BIN" --seed 1 --no-scores
expect "not a terminal, frozen replay" 2 "must be a terminal" "$BIN" --replay "$WORK/ok.keys" --freeze-at 3 --no-sleep
# Output not a terminal either: the message goes to standard error.
"$BIN" > "$WORK/pipe.out" 2> "$WORK/pipe.err" < /dev/null | cat
[ "$(wc -l < "$WORK/pipe.err")" = 1 ] || { echo "FAIL: the message is not one line"; failures=$((failures + 1)); }
[ "$failures" = 0 ] || exit 1
echo ok
