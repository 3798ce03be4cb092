#!/usr/bin/env bash
# The terminal game with --lang en: the English texts stand where the
# Chinese ones stand (the status rows, the help, the pause prompt) and no
# Chinese character is left on the screen. The screens are looked at where
# the game stands still: at --freeze-at and at the pause, each the game's
# own screen of that tick.
source "$(dirname "$0")/tmux_lib.sh"

prompt_on_row4() { [ "$(row 4 | cut -c3-21)" = "Press any key . . ." ]; }
no_prompt_on_row4() { ! row 4 | grep -q "Press any key"; }
no_chinese() { ! screen | grep -qP '[\x{3000}-\x{303F}\x{3400}-\x{9FFF}\x{FF00}-\x{FFEF}]'; }

start_shell 60 37
freeze_and_expect_screen "in English" 30 T --seed 7 --lang en
# The numbers stand in the columns they take in Chinese: 8 and 28 on row 1,
# 8 and 24 on row 2.
row 1 | grep -q "^  HP:   100       Deaths:   0 *$" || fail "status row 1: $(row 1)"
row 2 | grep -q "^  Lvl:  1         XP:   [0-9]" || fail "status row 2: $(row 2)"
row 4 | grep -q "jump/flip, .*nudge (back if let go)" || fail "the first help line: $(row 4)"
no_chinese || fail "a Chinese character on the screen"
unfreeze

play "clear; $BIN --seed 7 --lang en --record $WORK/game.keys --trace T --trace-file $WORK/trace"
wait_for "three ticks" "$PATIENCE" ticks_past "$WORK/trace" 3
pause_and_expect_screen "in English" "$WORK/game.keys" --lang en
prompt_on_row4 || fail "no English pause prompt on row 4: $(row 4)"
no_chinese || fail "a Chinese character on the paused screen"
resume x "$WORK/game.keys"
wait_for "the prompt gone after a key" "$PATIENCE" no_prompt_on_row4

tm send-keys -t main C-c
wait_for "the shell after Ctrl-C" "$PATIENCE" prompt_shown
echo "ok: English texts in the terminal"
