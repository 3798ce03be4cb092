#!/usr/bin/env bash
# Items and power-ups in tmux: a wind box drifts in and bobs, the figure takes
# it and is blown across with its streaks around it, the blast flashes the
# screen; the thunder cage is drawn around the figure and the strike flashes.
# Every byte sent to the pane is logged, so one-frame flashes can be found.
source "$(dirname "$0")/tmux_lib.sh"

# The console column and row of the wind box's label, or nothing.
box_at() {
  screen | perl -CSD -Mutf8 -ne 'my $c = index($_, "﹝风﹞"); if ($c >= 0) { print "$c ", $. - 1, "\n"; exit }'
}
box_shown() { [ -n "$(box_at)" ]; }
# The trace's value of NAME at the last tick.
last() { grep '^tick=' "$WORK/trace" | tail -1 | sed "s/.* $1=\([^ ]*\).*/\1/"; }
taken() { [ "$(last Wind)" -gt 0 ] 2>/dev/null; }
blown_out() { awk -v y="$(last Y)" 'BEGIN { exit !(y >= 27) }'; }
streaks_shown() { screen | grep -q -- "--"; }
past_blast() { taken && [ "$(last Wind)" -le 4 ]; }
cage_shown() { screen | grep -q "▄ ▄"; }  # padded: drawn one column wide here
thunder_over() { [ "$(last Thun)" = 0 ]; }
# Whether some frame set the background colour code $1 (46 cyan, 43 yellow,
# 104 bright blue): the whole screen recoloured for a flash.
flashed() { grep -aqE $'\e\\[([0-9]+;)*'"$1"'m' "$WORK/bytes"; }

start_shell 60 37
tm pipe-pane -o -t main "cat >> $WORK/bytes"
run "$BIN --seed 3 --set Gd[1]=3 --set Gd[3]=18 --trace T,Wind,Y --trace-file $WORK/trace"
wait_for "the wind box" 10 box_shown
# Watch it for a while: it comes left, and up and down about its row.
read -r col1 row1 <<< "$(box_at)"
rows=" $row1 " col2=$col1
for _ in $(seq 12); do
  sleep 0.05
  at=$(box_at)
  [ -n "$at" ] || break
  rows+="${at#* } " col2=${at% *}
done
[ "$col2" -lt "$col1" ] || fail "the box did not drift left: column $col1, then $col2"
[ "$(tr ' ' '\n' <<< "$rows" | sort -u | grep -c .)" -ge 2 ] || fail "the box did not bob: rows$rows"
wait_for "the figure taking the box" 10 taken
wait_for "the figure blown out to the far side" 5 blown_out
streaks_shown || fail "no wind streaks around the figure"
wait_for "the blast" 10 past_blast
flashed 46 || fail "no frame flashed in cyan for the blast"
flashed 43 || fail "no frame flashed in yellow after the blast"
tm send-keys -t main C-c
wait_for "the shell" 5 prompt_shown

: > "$WORK/trace"
run "clear; $BIN --seed 3 --set Thun=40 --trace T,Thun --trace-file $WORK/trace"
wait_for "the thunder cage" 10 cage_shown
wait_for "the strike" 10 thunder_over
flashed 104 || fail "no frame flashed in blue for the strike"
tm send-keys -t main C-c
wait_for "the shell" 5 prompt_shown
echo "ok: the wind box drifted and bobbed, the wind and the thunder were drawn and flashed"
