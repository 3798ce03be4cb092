#!/usr/bin/env bash
# The way out through the victory: started at the last wave (with hit points
# no wave can take), "YOU WIN !" on the yellow screen, then the shell's
# screen back as it was, with no yellow cell left, the game's line saying it
# was won below what the shell printed before, the prompt after it, and the
# game not kept in the record: its sets started it at the last wave, so the
# victory was not played for.
#
# The yellow screen shows for two seconds only: it is looked at where it
# stays, with tmux's alternate screen off (as on a terminal without one),
# and in the bytes the game sent.
source "$(dirname "$0")/tmux_lib.sh"

offer_shown() { screen | grep -q "新天赋"; }
# The yellow screen (background 43) with "YOU WIN !" sent before the
# terminal was given back.
won_sent() { perl -0777 -ne 'exit !(/\e\[[0-9;]*43m[\s\S]*YOU WIN ![\s\S]*\e\[\?1049l/)' "$WORK/pane.out"; }
GAME=(--seed 2 --set Win=6 --set Blomax=1000000)
printf '1 type n\n' > "$WORK/keep.keys"

# The last frame stays where the terminal has no alternate screen: the
# game's own screen at the victory, "YOU WIN !" on row 15. Without sleeps:
# only the frames matter here.
start_shell 80 45
tm set-option -w -t main alternate-screen off
run "clear; $BIN $(printf '%q ' "${GAME[@]}")--no-sleep --trace T --trace-file $WORK/trace.fast"
wait_for "the talent offer" "$PATIENCE" offer_shown
tm send-keys -t main n
wait_for "the shell after the victory" $((PATIENCE * 3)) prompt_shown
headless_screen "${GAME[@]}" --keys "$WORK/keep.keys" > "$WORK/headless.screen"
pane_screen > "$WORK/terminal.screen"
diff "$WORK/headless.screen" "$WORK/terminal.screen" > "$WORK/diff" ||
  fail "the last frame is not the game's screen at the victory: $(head -12 "$WORK/diff")"
row 15 | grep -q "YOU WIN !" || fail "no YOU WIN ! on row 15: $(row 15)"
[ ! -e "$SCORES" ] || fail "a game without sleeps was kept: $(cat "$SCORES")"
echo "ok: the last frame at the victory is the game's screen"

start_shell 80 45
run_and_wait "stty -g > $WORK/before"
record_pane
play "clear; echo before the game; $BIN $(printf '%q ' "${GAME[@]}")--trace T --trace-file $WORK/trace"
wait_for "the talent offer" "$PATIENCE" offer_shown
tm send-keys -t main n
wait_for "the last wave's ticks" "$PATIENCE" ticks_past "$WORK/trace" 10
wait_for "the shell after the victory" $((PATIENCE * 3)) prompt_shown
wait_for "YOU WIN ! on a yellow screen, sent before the terminal was given back" "$PATIENCE" won_sent
[ "$(cursor cursor_flag)" = 1 ] || fail "the cursor is hidden after the victory"
shell_screen_back "the victory" "before the game" "won"
! screen | grep -q "YOU WIN !" || fail "the last screen stayed on the shell's"
[ "$(row 0)" = "before the game" ] || fail "row 0 is not the shell's line from before: $(row 0)"
row 1 | grep -qE "$(summary_pattern won)" || fail "row 1 is not the game's line: $(row 1)"
row 1 | grep -q "in wave 7 of 7: 0 deaths, " || fail "the game's line: $(row 1)"
[ "$(cursor cursor_y)" = 2 ] || fail "the prompt is on row $(cursor cursor_y), not right after the game's line"
run_and_wait "echo status=\$? > $WORK/status; stty -g > $WORK/after"
grep -qx "status=0" "$WORK/status" || fail "exit status after the victory: $(cat "$WORK/status")"
cmp -s "$WORK/before" "$WORK/after" || fail "stty settings differ after the victory"
[ ! -e "$SCORES" ] || fail "a victory started with --set was kept: $(cat "$SCORES")"
run_and_wait "$BIN --scores > $WORK/scores"
grep -q "^No games kept yet" "$WORK/scores" || fail "--scores: $(cat "$WORK/scores")"
echo ok
