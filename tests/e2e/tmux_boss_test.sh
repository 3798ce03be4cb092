#!/usr/bin/env bash
# A boss wave in tmux: the red flash at its start, both hit-point bars, and a
# line strike of boss 2 painted and then erased cell by cell: at a pause in
# the middle of it and at one after it, the terminal shows exactly the game's
# own screen. Every byte sent to the pane is logged to find the flash.
source "$(dirname "$0")/tmux_lib.sh"

GAME=(--seed 3 --set Win=1 --set 'Bl[1]=1' --set 'Bl[2]=3' --set Blomax=100000)

last() { grep '^tick=' "$WORK/trace" | tail -1 | sed "s/.* $1=\([^ ]*\).*/\1/"; }
flashed_red() { grep -aqE $'\e\\[([0-9]+;)*41m' "$WORK/bytes"; }
bars_shown() { row 3 | grep -q "血量     : ▄" && row 4 | grep -q "怪物血量: ▄"; }
painted() { [ "$(last Bbl)" -gt "$(last Bbr)" ] 2>/dev/null && screen | grep -q "█"; }
trail_gone() { [ "$(last Bbl)" = "$(last Bbr)" ]; }
paused() { row 4 | grep -q "请按任意键继续"; }

# Pauses the game, then compares the pane with the headless screen of the same
# game paused at the same tick; glyphs this terminal draws one column wide
# carry the blank that pads them.
pause_and_compare() {
  tm send-keys -t main Space
  wait_for "the pause ($1)" 5 paused
  sleep 0.2
  local at=$(($(last T) + 1))
  printf '%s type space\n' "$at" > "$WORK/pause.keys"
  "$BIN" --headless "${GAME[@]}" --keys "$WORK/pause.keys" --print screen | tail -n +2 |
    perl -CSD -pe 's/([^\x00-\x7f\x{1100}-\x{115f}\x{2e80}-\x{a4cf}\x{ac00}-\x{d7a3}\x{f900}-\x{faff}\x{fe30}-\x{fe6f}\x{ff00}-\x{ff60}\x{ffe0}-\x{ffe6}])/$1 /g; s/ +$//' \
    > "$WORK/headless.screen"
  screen | head -37 | sed 's/ *$//' > "$WORK/terminal.screen"
  diff "$WORK/headless.screen" "$WORK/terminal.screen" > "$WORK/diff" ||
    fail "the terminal differs from the game's screen at the pause ($1, tick $at): $(head -12 "$WORK/diff")"
  tm send-keys -t main x
  wait_for "the game going on ($1)" 5 ticks_past "$WORK/trace" "$at"
}

start_shell 60 37
tm pipe-pane -o -t main "cat >> $WORK/bytes"
run "$BIN $(printf '%q ' "${GAME[@]}")--trace T,Bbl,Bbr --trace-file $WORK/trace"
wait_for "the red flash of the boss wave" 10 flashed_red
wait_for "both hit-point bars" 10 bars_shown
wait_for "an attack painted" 20 painted
pause_and_compare "an attack painted"
wait_for "the attack's cells erased" 10 trail_gone
pause_and_compare "the attack erased"
tm send-keys -t main C-c
wait_for "the shell" 5 prompt_shown
echo "ok: the red flash, both bars, an attack painted and erased as the game drew it"
