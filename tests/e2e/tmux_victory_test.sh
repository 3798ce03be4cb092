#!/usr/bin/env bash
# The way out through the victory: started at the last wave (with hit points
# no wave can take), "YOU WIN !" stays on the last screen and the shell's
# prompt comes at row 30, where the game leaves the cursor.
source "$(dirname "$0")/tmux_lib.sh"

offer_shown() { screen | grep -q "新天赋"; }
won() { row 15 | grep -q "YOU WIN !"; }

start_shell 80 45
run_and_wait "stty -g > $WORK/before"
run "clear; $BIN --seed 2 --set Win=6 --set Blomax=1000000 --trace T --trace-file $WORK/trace"
wait_for "the talent offer" 10 offer_shown
tm send-keys -t main n
wait_for "the last wave's ticks" 10 ticks_past "$WORK/trace" 10
wait_for "the victory" 90 won
wait_for "the shell after the victory" 10 prompt_shown
[ "$(cursor cursor_y)" = 30 ] || fail "the prompt is on row $(cursor cursor_y), not 30"
[ "$(cursor cursor_flag)" = 1 ] || fail "the cursor is hidden after the victory"
won || fail "the last screen did not stay"
ground_line_intact || fail "the ground line did not stay"
run_and_wait "echo status=\$? > $WORK/status; stty -g > $WORK/after"
grep -qx "status=0" "$WORK/status" || fail "exit status after the victory: $(cat "$WORK/status")"
cmp -s "$WORK/before" "$WORK/after" || fail "stty settings differ after the victory"
echo ok
