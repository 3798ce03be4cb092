#!/usr/bin/env bash
# Every way out leaves the terminal as it was: stty settings, the cursor shown,
# the prompt below the playfield. Ctrl-Z suspends with the terminal given back
# and fg brings the game back in full.
source "$(dirname "$0")/tmux_lib.sh"

status_row_drawn() { row 1 | grep -q 血量; }
game_pid() { pgrep -P "$(cursor pane_pid)" -x flipline; }

start_shell 80 45
run_and_wait "stty -g > $WORK/before"

check_given_back() {  # what, expected status
  wait_for "the shell after $1" 10 prompt_shown
  [ "$(cursor cursor_flag)" = 1 ] || fail "cursor hidden after $1"
  [ "$(cursor cursor_y)" -ge 37 ] || fail "prompt inside the playfield after $1"
  run_and_wait "echo status=\$? > $WORK/status; stty -g > $WORK/after; clear"
  grep -qx "status=$2" "$WORK/status" || fail "status after $1: $(cat "$WORK/status"), want $2"
  cmp -s "$WORK/before" "$WORK/after" || fail "stty settings differ after $1"
  echo "ok: $1"
}

start_game() {
  rm -f "$WORK/trace"
  run "$BIN --seed 5 --trace T --trace-file $WORK/trace"
  wait_for "the game" 10 ticks_past "$WORK/trace" 3
}

for sig in TERM HUP INT QUIT SEGV ABRT BUS; do
  start_game
  pid=$(game_pid) || fail "no game process"
  kill -s "$sig" "$pid"
  check_given_back "SIG$sig" $((128 + $(kill -l "$sig")))
done

# Ctrl-Z and fg.
start_game
tm send-keys -t main C-z
wait_for "the shell after Ctrl-Z" 10 prompt_shown
[ "$(cursor cursor_flag)" = 1 ] || fail "cursor hidden while suspended"
run_and_wait "stty -g > $WORK/suspended"
cmp -s "$WORK/before" "$WORK/suspended" || fail "stty settings differ while suspended"
suspended_at=$(last_tick "$WORK/trace")
run "fg"
wait_for "the ground line after fg" 5 ground_line_intact
wait_for "the status rows after fg" 5 status_row_drawn
wait_for "ticks after fg" 5 ticks_past "$WORK/trace" $((suspended_at + 5))
[ -z "$(screen | grep -F 'Stopped')" ] || fail "the shell's lines were not cleared by the redraw"
tm send-keys -t main C-c
check_given_back "Ctrl-C after fg" 130
