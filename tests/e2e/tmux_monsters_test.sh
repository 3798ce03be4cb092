#!/usr/bin/env bash
# A charger wave in tmux: the chargers come in, a charger that reaches the
# figure costs hit points on the status row, and what the terminal shows at a
# pause is exactly the game's own screen, with no cell left over. Without
# keys the game is the same at every run: the chargers and the hit are
# looked at with the game standing still at a tick (--freeze-at), each time
# the game's own screen of that tick.
source "$(dirname "$0")/tmux_lib.sh"

chargers_in() { for r in 15 17 19; do row "$r" | cut -c40- | grep -q "●" || return 1; done; }
hit_shown() { row 1 | grep -q "血量: 8[5-9] "; }
paused() { row 4 | grep -q "请按任意键继续"; }

start_shell 60 37
freeze_and_expect_screen "the chargers coming in" 5 T --seed 3
chargers_in || fail "not three chargers on the right at tick 5"
unfreeze

# Two of the first three reach the standing figure on tick 49: 15 points.
freeze_and_expect_screen "after the hit" 52 T,Blo --seed 3
grep -q '^tick=49 T=49 Blo=85$' "$WORK/frozen.trace" ||
  fail "no hit of 15 on tick 49: $(grep '^tick=49 ' "$WORK/frozen.trace")"
hit_shown || fail "the hit is not on the status row at tick 52: $(row 1)"
unfreeze

# Played on to a pause by Space: the pane is the game's screen at that tick.
play "clear; $BIN --seed 3 --record $WORK/game.keys --trace T --trace-file $WORK/trace"
wait_for "tick 90" "$PATIENCE" ticks_past "$WORK/trace" 90
pause_and_expect_screen "after tick 90" "$WORK/game.keys"
paused || fail "no pause prompt on row 4: $(row 4)"
tm send-keys -t main C-c
wait_for "the shell after Ctrl-C" "$PATIENCE" prompt_shown
echo "ok: chargers drawn, a hit of 15 shown, the screen at the pause on tick $PAUSED_AT as the game drew it"
