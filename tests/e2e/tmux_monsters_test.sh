#!/usr/bin/env bash
# A charger wave in tmux: the chargers come in, a charger that reaches the
# figure costs hit points on the status row, and what the terminal shows at a
# pause is exactly the game's own screen, with no cell left over.
source "$(dirname "$0")/tmux_lib.sh"

chargers_in() { for r in 15 17 19; do row "$r" | cut -c40- | grep -q "●" || return 1; done; }
hit_shown() { row 1 | grep -q "血量: 8[5-9] "; }
paused() { row 4 | grep -q "请按任意键继续"; }

start_shell 60 37
run "$BIN --seed 3 --trace T,Blo --trace-file $WORK/trace"
wait_for "the first ticks" 10 ticks_past "$WORK/trace" 3
wait_for "three chargers on the right" 5 chargers_in
# Two of the first three reach the standing figure on tick 49: 15 points.
wait_for "tick 52" 10 ticks_past "$WORK/trace" 52
grep -q '^tick=49 T=49 Blo=85$' "$WORK/trace" || fail "no hit of 15 on tick 49: $(grep '^tick=49 ' "$WORK/trace")"
wait_for "the hit on the status row" 5 hit_shown

wait_for "tick 90" 10 ticks_past "$WORK/trace" 90
tm send-keys -t main Space
wait_for "the pause" 5 paused
sleep 0.2
at=$(( $(last_tick "$WORK/trace") + 1 ))
# The same game, headless, to the same pause; glyphs this terminal draws one
# column wide carry the blank that pads them.
printf '%s type space\n' "$at" > "$WORK/pause.keys"
"$BIN" --headless --seed 3 --keys "$WORK/pause.keys" --print screen | tail -n +2 |
  perl -CSD -pe 's/([^\x00-\x7f\x{1100}-\x{115f}\x{2e80}-\x{a4cf}\x{ac00}-\x{d7a3}\x{f900}-\x{faff}\x{fe30}-\x{fe6f}\x{ff00}-\x{ff60}\x{ffe0}-\x{ffe6}])/$1 /g; s/ +$//' \
  > "$WORK/headless.screen"
screen | head -37 | sed 's/ *$//' > "$WORK/terminal.screen"
diff "$WORK/headless.screen" "$WORK/terminal.screen" > "$WORK/diff" ||
  fail "the terminal differs from the game's screen at the pause on tick $at: $(head -12 "$WORK/diff")"

tm send-keys -t main C-c
wait_for "the shell after Ctrl-C" 5 prompt_shown
echo "ok: chargers drawn, a hit of 15 shown, the screen at tick $at as the game drew it"
