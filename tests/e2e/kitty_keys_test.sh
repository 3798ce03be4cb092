#!/usr/bin/env bash
# Held keys in a terminal that reports releases: kitty under Xvfb, keys sent
# with xdotool to the focused window. Holding up makes one jump, two taps make
# two stages, holding right pushes the figure right until the key goes up,
# and the keyboard flags are popped on the way out, by Ctrl-C and by a crash
# signal.
set -euo pipefail
BIN=$(readlink -f "$1")
export LANG=C.UTF-8 LC_ALL=C.UTF-8 LIBGL_ALWAYS_SOFTWARE=1

# The tools come from `bash scripts/setup.sh --test-tools`; the test installs
# nothing itself. Without them it is skipped (status 77).
missing=()
command -v kitty >/dev/null || missing+=(kitty)
command -v Xvfb >/dev/null || missing+=(xvfb)
command -v xdotool >/dev/null || missing+=(xdotool)
dpkg-query -W -f='${Status}' libgl1-mesa-dri 2>/dev/null | grep -q 'install ok installed' || missing+=(libgl1-mesa-dri)
dpkg-query -W -f='${Status}' fonts-dejavu-core 2>/dev/null | grep -q 'install ok installed' || missing+=(fonts-dejavu-core)
if [ ${#missing[@]} -gt 0 ]; then
  echo "SKIP: ${missing[*]} not installed (bash scripts/setup.sh --test-tools installs them)"
  exit 77
fi

WORK=$(mktemp -d /tmp/flipline-kitty.XXXXXX)
# The games keep their record here, never in the home's.
export XDG_STATE_HOME="$WORK/state"
source "$(dirname "$0")/xvfb_lib.sh"
cleanup() {
  stop_x
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  echo "--- recording"; cat "$WORK/game.keys" 2>/dev/null || true
  echo "--- trace (tail)"; tail -40 "$WORK/trace" 2>/dev/null || true
  echo "--- kitty"; tail -20 "$WORK/kitty.log" 2>/dev/null || true
  exit 1
}
wait_for() {  # description seconds command...
  local what=$1 tries=$(($2 * 20))
  shift 2
  for ((i = 0; i < tries; i++)); do
    if "$@"; then return 0; fi
    sleep 0.05
  done
  fail "timed out waiting for $what"
}

start_xvfb || fail "no X server"

# In kitty: the stty settings before; two games, each followed by the stty
# settings and the keyboard flags after it. The first one is played with
# keys and ends with Ctrl-C, the second ends by a crash signal.
cat > "$WORK/inside.sh" <<INSIDE
stty -g > "$WORK/before"
after() {  # name status
  echo "\$2" > "$WORK/status.\$1"
  stty -g > "$WORK/after.\$1"
  stty raw -echo
  printf '\033[?u\033[c'
  IFS= read -r -d c -t 3 reply || true
  stty "\$(cat "$WORK/before")"
  printf '%s' "\$reply" | od -An -c | tr -d ' \n' > "$WORK/flags.\$1"
  echo done > "$WORK/done.\$1"
}
"$BIN" --seed 3 --record "$WORK/game.keys" --trace T,X,Vx,Vy,Y,Up,Down --trace-file "$WORK/trace"
after keys \$?
"$BIN" --seed 4 --trace T --trace-file "$WORK/trace.crash"
after crash \$?
sleep 30
INSIDE
kitty --config NONE -o font_size=8 -o remember_window_size=no -o initial_window_width=80c \
  -o initial_window_height=42c -o enable_audio_bell=no -o allow_remote_control=no \
  bash "$WORK/inside.sh" > "$WORK/kitty.log" 2>&1 &
KITTY_PID=$!

has_kitty_answer() { grep -q '^# terminal .*kitty_keyboard=1' "$WORK/trace" 2>/dev/null; }
last_tick() { local t; t=$(grep '^tick=' "$WORK/trace" | tail -1 | sed 's/^tick=\([0-9]*\).*/\1/'); echo "${t:-0}"; }
ticks_past() { [ "$(last_tick)" -ge "$1" ]; }
# The value of NAME at the last traced tick.
value() { grep '^tick=' "$WORK/trace" | tail -1 | tr ' ' '\n' | sed -n "s/^$1=//p"; }
on_the_line() { [ "$(value Up)" = 0 ] && [ "$(value Down)" = 0 ] && [ "$(value X)" = 18 ]; }

wait_for "the game's start-up trace" 30 test -s "$WORK/trace"
has_kitty_answer || fail "kitty's answer to the flags query did not come: $(head -1 "$WORK/trace")"
wait_for "ticks" 10 ticks_past 5
WINDOW=$(xdotool search --sync --class kitty | head -1)
xdotool windowfocus --sync "$WINDOW"

# The trace between two ticks: awk over NAME values.
span() {  # from to name -> values, one a line
  grep '^tick=' "$WORK/trace" | awk -v a="$1" -v b="$2" -v n="$3" '{
    split($1, t, "="); if (t[2] < a || t[2] > b) next
    for (i = 2; i <= NF; i++) { split($i, kv, "="); if (kv[1] == n) print kv[2] } }'
}

# 1. Up held for half a second: exactly one jump.
wait_for "the figure on the line" 5 on_the_line
start=$(last_tick)
xdotool keydown Up
sleep 0.5
xdotool keyup Up
wait_for "the landing after the held jump" 10 on_the_line
stop=$(last_tick)
jumps=$(span "$start" "$stop" Up | uniq | grep -c '^1$' || true)
[ "$jumps" = 1 ] || fail "holding up for half a second made $jumps jump starts"
[ "$(span "$start" "$stop" Up | sort -u | tail -1)" = 1 ] || fail "holding up went past stage 1"
held=$(awk -v a="$start" '$2 == "hold" && $1 >= a' "$WORK/game.keys" | head -2)
down_at=$(echo "$held" | awk '$3 == "U" { print $1 }' | head -1)
up_at=$(echo "$held" | awk '$3 == "-" { print $1 }' | head -1)
[ -n "$down_at" ] && [ -n "$up_at" ] || fail "no hold of up recorded: $held"
# Half a second is nine ticks of 55 ms; a loaded machine may run fewer.
[ $((up_at - down_at)) -ge 3 ] || fail "up counted as held for only $((up_at - down_at)) ticks of half a second"
echo "ok: up held for ticks $down_at..$((up_at - 1)), one jump"

# 2. Two taps: two stages.
start=$(last_tick)
xdotool key Up
sleep 0.3
xdotool key Up
wait_for "the landing after two taps" 10 on_the_line
stop=$(last_tick)
[ "$(span "$start" "$stop" Up | sort -u | tail -1)" = 2 ] || fail "two taps did not make two stages"
echo "ok: two taps, two stages"

# 3. Right held: pushed right at every tick of the hold, springs back after.
start=$(last_tick)
xdotool keydown Right
sleep 0.6
xdotool keyup Right
wait_for "a few ticks after the release" 5 ticks_past $(($(last_tick) + 10))
rec=$(awk -v a="$start" '$2 == "hold" && $1 >= a' "$WORK/game.keys")
r_from=$(echo "$rec" | awk '$3 == "R" { print $1 }' | head -1)
r_to=$(echo "$rec" | awk '$3 == "-" { print $1 }' | head -1)
[ -n "$r_from" ] && [ -n "$r_to" ] || fail "no hold of right recorded: $rec"
[ $((r_to - r_from)) -ge 3 ] || fail "right counted as held for only $((r_to - r_from)) ticks of 0.6 s"
# Home is column 6.25: right of it by more than a nudge at every tick of the
# hold once the push has begun, and on the way back after the release.
y_low=$(span $((r_from + 2)) $((r_to - 1)) Y | sort -g | head -1)
y_at_release=$(span $((r_to - 1)) $((r_to - 1)) Y)
y_after=$(span $((r_to + 9)) $((r_to + 9)) Y)
awk -v a="$y_low" 'BEGIN { exit !(a > 6.75) }' || fail "the figure was not kept right during the hold: $y_low"
awk -v a="$y_at_release" -v b="$y_after" 'BEGIN { exit !(b < a) }' ||
  fail "the figure did not come back after the release: $y_at_release, then $y_after"
echo "ok: right held for ticks $r_from..$((r_to - 1)), pushed right throughout"

# 4. Ctrl-C as a key: the interrupt, with the terminal given back.
xdotool key ctrl+c
wait_for "the way out" 10 test -s "$WORK/done.keys"
[ "$(cat "$WORK/status.keys")" = 130 ] || fail "status after Ctrl-C: $(cat "$WORK/status.keys")"
cmp -s "$WORK/before" "$WORK/after.keys" || fail "stty settings differ after Ctrl-C"
grep -q '033\[?0u' "$WORK/flags.keys" || fail "keyboard flags not popped: $(cat "$WORK/flags.keys")"
awk '$2 == 3 && $3 == "quit"' "$XDG_STATE_HOME/flipline/scores.txt" | grep -q . ||
  fail "the game is not kept: $(cat "$XDG_STATE_HOME/flipline/scores.txt" 2>&1)"
echo "ok: Ctrl-C, stty settings and keyboard flags as before, the game kept"

# 5. A crash signal: the restore armed for it pops the keyboard flags too.
crash_ticks() { grep -c '^tick=' "$WORK/trace.crash" 2>/dev/null; }
wait_for "the second game" 10 eval '[ "$(crash_ticks)" -ge 5 ]'
pid=$(pgrep -f -x "$BIN --seed 4 --trace T --trace-file $WORK/trace.crash") || fail "no second game"
kill -SEGV "$pid"
wait_for "the way out of the crash" 10 test -s "$WORK/done.crash"
[ "$(cat "$WORK/status.crash")" = 139 ] || fail "status after SIGSEGV: $(cat "$WORK/status.crash")"
cmp -s "$WORK/before" "$WORK/after.crash" || fail "stty settings differ after SIGSEGV"
grep -q '033\[?0u' "$WORK/flags.crash" || fail "keyboard flags not popped after SIGSEGV: $(cat "$WORK/flags.crash")"
echo "ok: SIGSEGV, stty settings and keyboard flags as before"
