#!/usr/bin/env bash
# Plays in tmux at 60 x 37 and larger: the first ticks' screen, a jump and a
# flip, the pause, and Ctrl-C leaving the terminal as it was, the shell's
# screen back with the game's line on it. The first game is kept in the
# record; the second, played with --no-scores, is not.
#
# The keys of the game played go through tmux; what they did comes from the
# game's trace and recording, and the screen is looked at where the game
# stands still: at --freeze-at, and at the pause, where it must be the
# game's own screen of that tick.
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

# A jump at tick 5, a flip under the line at tick 25 and back at tick 45,
# replayed: the figure is in the air at tick 10, under the line at 35, and
# home at 50, where the line it flipped through is whole again (no monster
# crosses it then).
printf '# seed 7\n5 hold U\n6 hold -\n25 hold D\n26 hold -\n45 hold U\n46 hold -\n' > "$WORK/jump_flip.keys"

for size in "60 37" "80 45"; do
  set -- $size
  start_shell "$1" "$2"
  run_and_wait "stty -g > $WORK/before"
  no_scores=$([ "$1" = 60 ] || echo " --no-scores")

  # The first ticks' screen, standing still at tick 30 (the first monsters
  # have crossed the ground line by then); a key then ends the game as
  # --ticks 30 would.
  FREEZE_ALSO=(--no-scores)
  freeze_and_expect_screen "the first ticks at $size" 30 T --seed 7
  row 1 | grep -q "血量: 100 .*死亡次数: 0" || fail "status row 1 at $size: $(row 1)"
  row 2 | grep -q "级别: 1 .*经验: [0-9]" || fail "status row 2 at $size: $(row 2)"
  [ "$(row 1 | cut -c1-2)" = "  " ] || fail "row 1 starts at column 2"
  ground_line_intact || fail "no ground line on row 20 at $size"
  head_home || fail "the figure is not at home at $size: head on row $(head_row)"
  unfreeze
  run_and_wait "echo status=\$?"
  screen | grep -q "^status=0 *$" || fail "a key after --freeze-at did not end the game with status 0"
  joined_screen | summary_after "--freeze-at 30 --trace T --trace-file $WORK/frozen.trace" ended next ||
    fail "the frozen game's line does not say it ended"

  # A jump and a flip as the terminal draws them, each at a tick of its own.
  FREEZE_ALSO=(--no-sleep)
  for at in 10:head_above 35:head_below_line 50:head_home; do
    tick=${at%%:*} where=${at#*:}
    freeze_and_expect_screen "$where at $size" "$tick" T --keys "$WORK/jump_flip.keys"
    $where || fail "not $where at tick $tick at $size: the head on row $(head_row)"
    [ "$tick" != 50 ] || ground_line_intact || fail "the ground line broken after the flips at $size: $(row 20)"
    unfreeze
  done
  run_and_wait "clear"

  # Played with keys through tmux: the jump, the flip and back, in the trace.
  play "$BIN --seed 7$no_scores --record $WORK/game.keys --trace T,X,Up,Down --trace-file $WORK/trace"
  wait_for "three ticks" "$PATIENCE" ticks_past "$WORK/trace" 3
  from=$(last_tick "$WORK/trace")
  tm send-keys -t main Up
  wait_for "a jump after up" "$PATIENCE" traced "$WORK/trace" "$from" Up '>=' 1
  jumped=$(traced "$WORK/trace" "$from" Up '>=' 1)
  wait_for "the landing" "$PATIENCE" traced "$WORK/trace" "$jumped" Up == 0
  from=$(last_tick "$WORK/trace")
  tm send-keys -t main Down
  wait_for "a flip under the line after down" "$PATIENCE" traced "$WORK/trace" "$from" Down == 1
  from=$(last_tick "$WORK/trace")
  tm send-keys -t main Up
  wait_for "a flip back on top after up" "$PATIENCE" traced "$WORK/trace" "$from" Down == 0
  grep -q ' hold U$' "$WORK/game.keys" && grep -q ' hold D$' "$WORK/game.keys" ||
    fail "the arrows are not in the recording: $(cat "$WORK/game.keys")"

  # The pause: the game's own screen of that tick, the prompt on row 4, and
  # the key that ends it read in the same tick.
  pause_and_expect_screen "at $size" "$WORK/game.keys"
  prompt_on_row4 || fail "no pause prompt on row 4 at $size: $(row 4)"
  resume x "$WORK/game.keys"
  wait_for "the prompt gone after a key" "$PATIENCE" no_prompt_on_row4
  wait_for "ticks going on after the pause" "$PATIENCE" ticks_past "$WORK/trace" $((PAUSED_AT + 5))

  tm send-keys -t main C-c
  wait_for "the shell after Ctrl-C" "$PATIENCE" prompt_shown
  [ "$(cursor cursor_flag)" = 1 ] || fail "the cursor is hidden after Ctrl-C"
  shell_screen_back "Ctrl-C at $size" "$ $BIN --seed 7" quit
  # The game's line comes right after the command that started it.
  joined_screen | summary_after "--trace-file $WORK/trace" quit next ||
    fail "the game's line is not right after its command at $size"
  [ "$(kept_games 7 quit)" = 1 ] || fail "the record after the game at $size$no_scores: $(cat "$SCORES" 2>&1)"
  [ "$(grep -c '^[0-9]' "$SCORES")" = 1 ] || fail "more than the one game in the record at $size: $(cat "$SCORES")"
  run_and_wait "echo status=\$? > $WORK/status; stty -g > $WORK/after"
  grep -qx "status=130" "$WORK/status" || fail "exit status after Ctrl-C: $(cat "$WORK/status")"
  cmp -s "$WORK/before" "$WORK/after" || fail "stty settings differ after Ctrl-C at $size"
  echo "ok: play at $size"
done

# No place for a record (neither HOME nor XDG_STATE_HOME): said on standard
# error, and the game is played all the same.
start_shell 80 45
play "env -u HOME XDG_STATE_HOME= $BIN --seed 7 --trace T --trace-file $WORK/trace.nohome 2> $WORK/err"
wait_for "the game without a home" "$PATIENCE" ticks_past "$WORK/trace.nohome" 3
grep -q "^flipline: neither XDG_STATE_HOME nor HOME .*; this game is not kept$" "$WORK/err" ||
  fail "no word on standard error without a home: $(cat "$WORK/err")"
tm send-keys -t main C-c
wait_for "the shell after the game without a home" "$PATIENCE" prompt_shown
shell_screen_back "the game without a home" "2> $WORK/err" quit
[ "$(kept_games 7 quit)" = 1 ] || fail "the record changed without a home: $(cat "$SCORES")"
echo "ok: played without a home"
