#!/usr/bin/env bash
# Items and power-ups in tmux: a wind box drifts in and bobs, the figure takes
# it and is blown across with its streaks around it, the blast flashes the
# screen; the thunder cage is drawn around the figure and the strike flashes.
# Without keys the games are the same at every run: their traces, headless,
# name the ticks, and the game in tmux stands still at each (--freeze-at),
# its screen the game's own. Every byte sent to the pane is logged, so
# one-frame flashes can be found.
source "$(dirname "$0")/tmux_lib.sh"

WIND=(--seed 3 --set 'Gd[1]=3' --set 'Gd[3]=18')
THUNDER=(--seed 3 --set Thun=40)

# The console column and row of the wind box's label, or nothing.
box_at() {
  screen | perl -CSD -Mutf8 -ne 'my $c = index($_, "﹝风﹞"); if ($c >= 0) { print "$c ", $. - 1, "\n"; exit }'
}
streaks_shown() { screen | grep -q -- "--"; }
cage_shown() { screen | grep -q "▄ ▄"; }  # padded: drawn one column wide here
# Whether some frame set the background colour code $1 (46 cyan, 43 yellow,
# 104 bright blue): the whole screen recoloured for a flash.
flashed() { grep -aqE $'\e\\[([0-9]+;)*'"$1"'m' "$WORK/bytes"; }

"$BIN" --headless "${WIND[@]}" --ticks 400 --trace T,Wind,Y > "$WORK/wind.trace" 2> /dev/null
taken=$(traced "$WORK/wind.trace" 0 Wind '>' 0) || fail "the figure never takes the wind box"
blown=$(traced "$WORK/wind.trace" "$taken" Y '>=' 27) || fail "the wind never blows the figure to the far side"
blasted=$(traced "$WORK/wind.trace" "$taken" Wind '<=' 4) || fail "the wind never ends in its blast"
"$BIN" --headless "${THUNDER[@]}" --ticks 400 --trace T,Thun > "$WORK/thunder.trace" 2> /dev/null
struck=$(traced "$WORK/thunder.trace" 0 Thun == 0) || fail "the thunder never strikes"

start_shell 60 37
tm pipe-pane -o -t main "cat >> $WORK/bytes"

# The box at two ticks before the figure takes it (at tick $taken): further
# left, and on another row.
boxes=()
for tick in 4 13; do
  freeze_and_expect_screen "the wind box" "$tick" T "${WIND[@]}"
  at=$(box_at)
  [ -n "$at" ] || fail "no wind box at tick $tick"
  boxes+=("$at")
  unfreeze
done
read -r col1 row1 <<< "${boxes[0]}"
read -r col2 row2 <<< "${boxes[1]}"
[ "$col2" -lt "$col1" ] || fail "the box did not drift left: column $col1, then $col2"
[ "$row2" != "$row1" ] || fail "the box did not bob: row $row1, then $row2"

freeze_and_expect_screen "the figure blown out" "$blown" T,Wind,Y "${WIND[@]}"
streaks_shown || fail "no wind streaks around the figure at tick $blown"
unfreeze

: > "$WORK/bytes"
freeze_and_expect_screen "after the blast" "$blasted" T,Wind,Y "${WIND[@]}"
wait_for "a frame flashed in cyan for the blast" "$PATIENCE" flashed 46
wait_for "a frame flashed in yellow after the blast" "$PATIENCE" flashed 43
unfreeze

run_and_wait "clear"
freeze_and_expect_screen "the thunder cage" 20 T,Thun "${THUNDER[@]}"
cage_shown || fail "no thunder cage around the figure at tick 20"
unfreeze
: > "$WORK/bytes"
freeze_and_expect_screen "the thunder's strike" "$struck" T,Thun "${THUNDER[@]}"
wait_for "a frame flashed in blue for the strike" "$PATIENCE" flashed 104
unfreeze
echo "ok: the wind box drifted and bobbed, the wind and the thunder were drawn and flashed"
