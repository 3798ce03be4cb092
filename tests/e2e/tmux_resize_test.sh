#!/usr/bin/env bash
# A terminal shrunk below 60 x 37 stops the game with a message on one line;
# grown again, the game goes on after a full redraw. Ended after the resizes,
# or while the terminal is too small, the game gives the shell its screen
# back, neither the playfield nor the message on it, and says how it ended.
#
# That no tick goes by while the terminal is too small is read from the
# recording: an arrow pressed then is seen first by the tick after the one
# the game stopped in. The redrawn screen is looked at with the game paused,
# as the game's own screen of that tick.
source "$(dirname "$0")/tmux_lib.sh"

message_for() { screen | grep -q "$1 x $2.*60 x 37"; }
status_rows_drawn() { row 1 | grep -q "血量" && row 2 | grep -q "级别"; }
up_recorded() { grep -q ' hold U$' "$WORK/game.keys"; }
# The bytes process $1 has read so far, from any file: while too small, the
# game reads only its terminal.
bytes_read() { awk '/^rchar:/ { print $2 }' "/proc/$1/io"; }
read_at_least() { [ "$(bytes_read "$1")" -ge "$2" ]; }

start_shell 80 45
play "$BIN --seed 9 --record $WORK/game.keys --trace T --trace-file $WORK/trace"
wait_for "the game" "$PATIENCE" ticks_past "$WORK/trace" 3
wait_for "the status rows" "$PATIENCE" status_rows_drawn

stopped_at=""
for small in "50 30" "59 40" "70 36"; do
  set -- $small
  tm resize-window -t main -x "$1" -y "$2"
  wait_for "the size message at $1 x $2" "$PATIENCE" message_for "$1" "$2"
  [ "$(screen | grep -c .)" = 1 ] || fail "the message takes more than one line"
  [ "$(screen | grep . | awk '{ print length($0) }')" -le "$1" ] || fail "the message is wider than $1"
  # Once the message is there the game stands in the tick after the last
  # one traced; none is traced while it is too small.
  [ -n "$stopped_at" ] || stopped_at=$(last_tick "$WORK/trace")
  [ "$(last_tick "$WORK/trace")" = "$stopped_at" ] || fail "ticks went on at $1 x $2"
done
up_recorded && fail "an arrow recorded before any was pressed: $(cat "$WORK/game.keys")"
# The arrow is grown on only once the game has read it (its three bytes),
# so that it was pressed while the game stood still, however long tmux and
# the terminal take to bring it.
pid=$(pgrep -P "$(cursor pane_pid)") || fail "no game process"
read_before=$(bytes_read "$pid")
tm send-keys -t main Up
wait_for "the game to read the arrow while too small" "$PATIENCE" read_at_least "$pid" $((read_before + 3))

tm resize-window -t main -x 60 -y 37
wait_for "ticks going on" "$PATIENCE" ticks_past "$WORK/trace" $((stopped_at + 5))
wait_for "the arrow pressed while too small, recorded" "$PATIENCE" up_recorded
seen_at=$(sed -n 's/^\([0-9]*\) hold U$/\1/p' "$WORK/game.keys" | head -n 1)
[ "$seen_at" = $((stopped_at + 2)) ] ||
  fail "the game stopped in tick $((stopped_at + 1)), but the arrow pressed then was first seen by tick $seen_at"
pause_and_expect_screen "after growing to 60 x 37" "$WORK/game.keys"

# Growing further keeps it large enough: a full redraw of the same screen.
tm resize-window -t main -x 100 -y 50
expect_screen "at the pause, grown to 100 x 50" --keys "$WORK/game.keys"
[ -z "$(screen | sed -n '38,50p' | tr -d ' \n')" ] || fail "something below the playfield"

tm send-keys -t main C-c
wait_for "the shell" "$PATIENCE" prompt_shown
shell_screen_back "Ctrl-C after the resizes" "$ $BIN --seed 9" quit
echo "ok: shrunk, grown, and ended"

play "clear; echo the second game; $BIN --seed 9 --trace T --trace-file $WORK/trace2"
wait_for "the second game" "$PATIENCE" ticks_past "$WORK/trace2" 3
tm resize-window -t main -x 50 -y 30
wait_for "the size message at 50 x 30" "$PATIENCE" message_for 50 30
tm send-keys -t main C-c
wait_for "the shell after Ctrl-C at 50 x 30" "$PATIENCE" prompt_shown
shell_screen_back "Ctrl-C at 50 x 30" "the second game" quit
! screen | grep -q "60 x 37" || fail "the size message stayed on the shell's screen"
echo "ok: ended while too small"
