#!/usr/bin/env bash
# A boss wave in tmux: the red flash at its start, both hit-point bars, and a
# line strike of boss 2 painted and then erased cell by cell: at the tick it
# is painted and at the tick its last cell is erased, the terminal shows
# exactly the game's own screen. Without keys the game is the same at every
# run: its trace, headless, names those ticks, and the game in tmux stands
# still at each (--freeze-at). Every byte sent to the pane is logged to find
# the flash.
source "$(dirname "$0")/tmux_lib.sh"

GAME=(--seed 3 --set Win=1 --set 'Bl[1]=1' --set 'Bl[2]=3' --set Blomax=100000)

flashed_red() { grep -aqE $'\e\\[([0-9]+;)*41m' "$WORK/bytes"; }
bars_shown() { row 3 | grep -q "血量     : ▄" && row 4 | grep -q "怪物血量: ▄"; }

# The strike's cells are queued from Bbr up to Bbl: painted while Bbl is
# ahead, erased when Bbr has caught up.
"$BIN" --headless "${GAME[@]}" --ticks 2000 --trace T,Bbl,Bbr > "$WORK/headless.trace" 2> /dev/null
painted=$(traced "$WORK/headless.trace" 0 Bbl '>' 0) || fail "no line strike in 2000 ticks"
[ "$(trace_value "$WORK/headless.trace" "$painted" Bbl)" -gt "$(trace_value "$WORK/headless.trace" "$painted" Bbr)" ] ||
  fail "the strike of tick $painted is not painted"
erased=$(awk -v from="$painted" -F'[ =]' '$2 > from && $6 == $8 { print $2; exit }' "$WORK/headless.trace")
[ -n "$erased" ] || fail "the strike of tick $painted is never erased"

start_shell 60 37
tm pipe-pane -o -t main "cat >> $WORK/bytes"
freeze_and_expect_screen "the strike painted" "$painted" T,Bbl,Bbr "${GAME[@]}"
wait_for "the red flash of the boss wave in the bytes sent" "$PATIENCE" flashed_red
bars_shown || fail "not both hit-point bars: $(row 3) / $(row 4)"
# The strike's blocks stand on many rows; the boss keeps one.
painted_rows=$(screen | grep -c "█" || true)
unfreeze

freeze_and_expect_screen "the strike erased" "$erased" T,Bbl,Bbr "${GAME[@]}"
[ "$(trace_value "$WORK/frozen.trace" "$erased" Bbl)" = "$(trace_value "$WORK/frozen.trace" "$erased" Bbr)" ] ||
  fail "the strike's cells are not all erased at tick $erased: $(grep "^tick=$erased " "$WORK/frozen.trace")"
erased_rows=$(screen | grep -c "█" || true)
[ "$painted_rows" -gt "$erased_rows" ] ||
  fail "the strike is not seen painted and then erased: blocks on $painted_rows rows at tick $painted, $erased_rows at tick $erased"
unfreeze
echo "ok: the red flash, both bars, a strike painted at tick $painted and erased at tick $erased as the game drew it"
