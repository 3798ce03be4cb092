#!/usr/bin/env bash
# A terminal shrunk below 60 x 37 stops the game with a message on one line;
# grown again, the game goes on after a full redraw. Ended after the resizes,
# or while the terminal is too small, the game gives the shell its screen
# back, neither the playfield nor the message on it, and says how it ended.
source "$(dirname "$0")/tmux_lib.sh"

message_for() { screen | grep -q "$1 x $2.*60 x 37"; }
status_rows_drawn() { row 1 | grep -q "血量" && row 2 | grep -q "级别"; }

start_shell 80 45
run "$BIN --seed 9 --trace T --trace-file $WORK/trace"
wait_for "the game" 10 ticks_past "$WORK/trace" 3
wait_for "the ground line" 5 ground_line_intact

for small in "50 30" "59 40" "70 36"; do
  set -- $small
  tm resize-window -t main -x "$1" -y "$2"
  wait_for "the size message at $1 x $2" 5 message_for "$1" "$2"
  [ "$(screen | grep -c .)" = 1 ] || fail "the message takes more than one line"
  [ "$(screen | grep . | awk '{ print length($0) }')" -le "$1" ] || fail "the message is wider than $1"
  stopped_at=$(last_tick "$WORK/trace")
  sleep 0.3
  [ "$(last_tick "$WORK/trace")" -le $((stopped_at + 1)) ] || fail "ticks went on at $1 x $2"
done

tm resize-window -t main -x 60 -y 37
wait_for "the ground line after growing" 5 ground_line_intact
wait_for "the status rows after growing" 5 status_rows_drawn
wait_for "ticks going on" 5 ticks_past "$WORK/trace" $((stopped_at + 5))

# Growing further keeps it large enough: a full redraw, the game goes on.
tm resize-window -t main -x 100 -y 50
wait_for "the ground line at 100 x 50" 5 ground_line_intact
wait_for "the status rows at 100 x 50" 5 status_rows_drawn
[ -z "$(screen | sed -n '38,50p' | tr -d ' \n')" ] || fail "something below the playfield"

tm send-keys -t main C-c
wait_for "the shell" 5 prompt_shown
shell_screen_back "Ctrl-C after the resizes" "$ $BIN --seed 9" quit
echo "ok: shrunk, grown, and ended"

run "clear; echo the second game; $BIN --seed 9 --trace T --trace-file $WORK/trace2"
wait_for "the second game" 10 ticks_past "$WORK/trace2" 3
tm resize-window -t main -x 50 -y 30
wait_for "the size message at 50 x 30" 5 message_for 50 30
tm send-keys -t main C-c
wait_for "the shell after Ctrl-C at 50 x 30" 5 prompt_shown
shell_screen_back "Ctrl-C at 50 x 30" "the second game" quit
! screen | grep -q "60 x 37" || fail "the size message stayed on the shell's screen"
echo "ok: ended while too small"
