#!/usr/bin/env bash
# Held keys in a terminal that reports releases: kitty under Xvfb, keys sent
# with xdotool to the focused window. Holding up makes one jump, two taps make
# two stages, holding right pushes the figure right until the key goes up,
# and the keyboard flags are popped on the way out, by Ctrl-C and by a crash
# signal. A key is held for a number of the game's ticks, not of seconds:
# the recording says when the game saw it go down and up, the trace what
# the figure did meanwhile; a busy machine only makes it all take longer.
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
# Seconds to wait for anything that must come, on a machine however busy.
PATIENCE=30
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
  IFS= read -r -d c -t 30 reply || true
  stty "\$(cat "$WORK/before")"
  printf '%s' "\$reply" | od -An -c | tr -d ' \n' > "$WORK/flags.\$1"
  echo done > "$WORK/done.\$1"
}
"$BIN" --seed 3 --record "$WORK/game.keys" --trace T,X,Vx,Vy,Y,Up,Down --trace-file "$WORK/trace"
after keys \$?
# The second game says its number, for the crash signal, before it starts.
sh -c 'echo \$\$ > "\$0"; exec "\$@"' "$WORK/crash.pid" "$BIN" --seed 4 --trace T --trace-file "$WORK/trace.crash"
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

first_line() { [ "$(wc -l < "${1:-$WORK/trace}" 2>/dev/null || echo 0)" -ge 1 ]; }
wait_for "the game's start-up trace" "$PATIENCE" first_line
has_kitty_answer || fail "kitty's answer to the flags query did not come: $(head -1 "$WORK/trace")"
WINDOW=$(xdotool search --sync --class kitty | head -1)
xdotool windowfocus --sync "$WINDOW"
# The terminal is the game's once the trace has its first line: the key
# for the start page waits for it there.
xdotool key Return
wait_for "ticks" "$PATIENCE" ticks_past 5

# The trace between two ticks: awk over NAME values.
span() {  # from to name -> values, one a line
  grep '^tick=' "$WORK/trace" | awk -v a="$1" -v b="$2" -v n="$3" '{
    split($1, t, "="); if (t[2] < a || t[2] > b) next
    for (i = 2; i <= NF; i++) { split($i, kv, "="); if (kv[1] == n) print kv[2] } }'
}

# The first tick after $1 from which the recording holds $2 (U, R or -), or
# nothing yet.
held_from() { awk -v a="$1" -v k="$2" '$2 == "hold" && $1 > a && $3 == k { print $1; exit }' "$WORK/game.keys"; }
is_held_from() { [ -n "$(held_from "$1" "$2")" ]; }

# 1. Up held for ten ticks: exactly one jump, and up held at every tick.
wait_for "the figure on the line" "$PATIENCE" on_the_line
start=$(last_tick)
xdotool keydown Up
wait_for "up seen down" "$PATIENCE" is_held_from "$start" U
down_at=$(held_from "$start" U)
wait_for "ten ticks with up held" "$PATIENCE" ticks_past $((down_at + 10))
xdotool keyup Up
wait_for "up seen up" "$PATIENCE" is_held_from "$down_at" -
up_at=$(held_from "$down_at" -)
wait_for "the landing after the held jump" "$PATIENCE" on_the_line
stop=$(last_tick)
[ $((up_at - down_at)) -ge 10 ] || fail "up held for ten ticks was seen up at tick $up_at, after tick $down_at"
jumps=$(span "$start" "$stop" Up | uniq | grep -c '^1$' || true)
[ "$jumps" = 1 ] || fail "holding up made $jumps jump starts"
[ "$(span "$start" "$stop" Up | sort -u | tail -1)" = 1 ] || fail "holding up went past stage 1"
echo "ok: up held for ticks $down_at..$((up_at - 1)), one jump"

# 2. Two taps: two stages. The second tap goes once the game has seen the
# first one down and up; it makes the second stage when it comes while the
# figure is still in the air, and a jump of its own after the landing. Each
# try is checked for what it was; one of them must have come in the air.
stages_tried=""
for try in 1 2 3 4 5; do
  wait_for "the figure on the line" "$PATIENCE" on_the_line
  start=$(last_tick)
  xdotool key Up
  wait_for "the first tap seen" "$PATIENCE" is_held_from "$start" U
  tap1=$(held_from "$start" U)
  wait_for "the first tap seen up" "$PATIENCE" is_held_from "$tap1" -
  xdotool key Up
  wait_for "the second tap seen" "$PATIENCE" is_held_from "$(held_from "$tap1" -)" U
  tap2=$(held_from "$(held_from "$tap1" -)" U)
  wait_for "the landing after two taps" "$PATIENCE" on_the_line
  stop=$(last_tick)
  top=$(span "$start" "$stop" Up | sort -u | tail -1)
  if [ "$(span $((tap2 - 1)) $((tap2 - 1)) Up)" -ge 1 ]; then
    [ "$top" = 2 ] || fail "two taps, at ticks $tap1 and $tap2 in the air, did not make two stages"
    stages_tried=$try
    break
  fi
  [ "$top" = 1 ] && [ "$(span "$start" "$stop" Up | uniq | grep -c '^1$')" = 2 ] ||
    fail "a tap after the landing (ticks $tap1 and $tap2) did not make a jump of its own"
  echo "try $try: the second tap came after the landing (tick $tap2): two jumps"
done
[ -n "$stages_tried" ] || fail "in five tries the second tap never came while the figure was in the air"
echo "ok: two taps, two stages"

# 3. Right held for ten ticks: pushed right at every tick of the hold,
# springs back after.
start=$(last_tick)
xdotool keydown Right
wait_for "right seen down" "$PATIENCE" is_held_from "$start" R
r_from=$(held_from "$start" R)
wait_for "ten ticks with right held" "$PATIENCE" ticks_past $((r_from + 10))
xdotool keyup Right
wait_for "right seen up" "$PATIENCE" is_held_from "$r_from" -
r_to=$(held_from "$r_from" -)
wait_for "ten ticks after the release" "$PATIENCE" ticks_past $((r_to + 10))
[ $((r_to - r_from)) -ge 10 ] || fail "right held for ten ticks was seen up at tick $r_to, after tick $r_from"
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
wait_for "the way out" "$PATIENCE" test -s "$WORK/done.keys"
[ "$(cat "$WORK/status.keys")" = 130 ] || fail "status after Ctrl-C: $(cat "$WORK/status.keys")"
cmp -s "$WORK/before" "$WORK/after.keys" || fail "stty settings differ after Ctrl-C"
grep -q '033\[?0u' "$WORK/flags.keys" || fail "keyboard flags not popped: $(cat "$WORK/flags.keys")"
awk '$2 == 3 && $3 == "quit"' "$XDG_STATE_HOME/flipline/scores.txt" | grep -q . ||
  fail "the game is not kept: $(cat "$XDG_STATE_HOME/flipline/scores.txt" 2>&1)"
echo "ok: Ctrl-C, stty settings and keyboard flags as before, the game kept"

# 5. A crash signal: the restore armed for it pops the keyboard flags too.
crash_ticks() { grep -c '^tick=' "$WORK/trace.crash" 2>/dev/null; }
wait_for "the second game's start-up trace" "$PATIENCE" first_line "$WORK/trace.crash"
xdotool key Return
wait_for "the second game" "$PATIENCE" eval '[ "$(crash_ticks)" -ge 5 ]'
pid=$(cat "$WORK/crash.pid") || fail "no second game"
kill -SEGV "$pid"
wait_for "the way out of the crash" "$PATIENCE" test -s "$WORK/done.crash"
[ "$(cat "$WORK/status.crash")" = 139 ] || fail "status after SIGSEGV: $(cat "$WORK/status.crash")"
cmp -s "$WORK/before" "$WORK/after.crash" || fail "stty settings differ after SIGSEGV"
grep -q '033\[?0u' "$WORK/flags.crash" || fail "keyboard flags not popped after SIGSEGV: $(cat "$WORK/flags.crash")"
echo "ok: SIGSEGV, stty settings and keyboard flags as before"
