#!/usr/bin/env bash
# Plays in tmux at 60 x 37 and larger: the first ticks' screen, a jump and a
# flip, the pause, and Ctrl-C leaving the terminal as it was, the shell's
# screen back with the game's line on it. The first game is kept in the
# record; the second, played with --no-scores, is not.
source "$(dirname "$0")/tmux_lib.sh"

# The row of the figure's head "●" in columns 8 to 17 (where the figure
# stands, around column 12), or nothing.
head_row() {
  screen | perl -CSD -Mutf8 -ne 'if (index(substr($_, 8, 10), "●") >= 0) { print $. - 1, "\n"; exit }'
}
head_above() { local r; r=$(head_row); [ -n "$r" ] && [ "$r" -lt 17 ]; }
head_below_line() { local r; r=$(head_row); [ -n "$r" ] && [ "$r" -gt 20 ]; }
head_home() { [ "$(head_row)" = 17 ]; }
prompt_on_row4() { row 4 | grep -q "请按任意键继续"; }
no_prompt_on_row4() { ! row 4 | grep -q "请按任意键继续"; }

for size in "60 37" "80 45"; do
  set -- $size
  start_shell "$1" "$2"
  run "stty -g > $WORK/before"
  no_scores=$([ "$1" = 60 ] || echo " --no-scores")
  run "$BIN --seed 7$no_scores --trace T,X,Up,Down --trace-file $WORK/trace"
  wait_for "three ticks" 10 ticks_past "$WORK/trace" 3
  wait_for "the ground line on row 20" 5 ground_line_intact
  row 1 | grep -q "血量: 100 .*死亡次数: 0" || fail "status row 1 at $size: $(row 1)"
  row 2 | grep -q "级别: 1 .*经验: [0-9]" || fail "status row 2 at $size: $(row 2)"
  [ "$(row 1 | cut -c1-2)" = "  " ] || fail "row 1 starts at column 2"
  wait_for "the figure at home" 5 head_home

  tm send-keys -t main Up
  wait_for "the figure in the air after up" 5 head_above
  wait_for "the figure back on the line" 5 head_home
  tm send-keys -t main Down
  wait_for "the figure under the line after down" 5 head_below_line
  tm send-keys -t main Up
  wait_for "the figure back on top after up" 5 head_home
  ground_line_intact || fail "ground line broken after the flips at $size"

  tm send-keys -t main Space
  wait_for "the pause prompt on row 4" 5 prompt_on_row4
  paused_at=$(last_tick "$WORK/trace")
  sleep 0.3
  [ "$(last_tick "$WORK/trace")" -le $((paused_at + 1)) ] || fail "ticks went on during the pause"
  tm send-keys -t main x
  wait_for "the prompt gone after a key" 5 no_prompt_on_row4
  wait_for "ticks going on after the pause" 5 ticks_past "$WORK/trace" $((paused_at + 5))

  tm send-keys -t main C-c
  wait_for "the shell after Ctrl-C" 5 prompt_shown
  [ "$(cursor cursor_flag)" = 1 ] || fail "the cursor is hidden after Ctrl-C"
  shell_screen_back "Ctrl-C at $size" "$ stty -g > $WORK/before" quit
  # The game's line comes right after the command that started it.
  joined_screen | summary_after "--trace-file $WORK/trace" quit next ||
    fail "the game's line is not right after its command at $size"
  [ "$(kept_games 7 quit)" = 1 ] || fail "the record after the game at $size$no_scores: $(cat "$SCORES" 2>&1)"
  run_and_wait "echo status=\$? > $WORK/status; stty -g > $WORK/after"
  grep -qx "status=130" "$WORK/status" || fail "exit status after Ctrl-C: $(cat "$WORK/status")"
  cmp -s "$WORK/before" "$WORK/after" || fail "stty settings differ after Ctrl-C at $size"
  echo "ok: play at $size"
done

# No place for a record (neither HOME nor XDG_STATE_HOME): said on standard
# error, and the game is played all the same.
start_shell 80 45
run "env -u HOME XDG_STATE_HOME= $BIN --seed 7 --trace T --trace-file $WORK/trace.nohome 2> $WORK/err"
wait_for "the game without a home" 10 ticks_past "$WORK/trace.nohome" 3
grep -q "^flipline: neither XDG_STATE_HOME nor HOME .*; this game is not kept$" "$WORK/err" ||
  fail "no word on standard error without a home: $(cat "$WORK/err")"
tm send-keys -t main C-c
wait_for "the shell after the game without a home" 5 prompt_shown
shell_screen_back "the game without a home" "2> $WORK/err" quit
[ "$(kept_games 7 quit)" = 1 ] || fail "the record changed without a home: $(cat "$SCORES")"
echo "ok: played without a home"
