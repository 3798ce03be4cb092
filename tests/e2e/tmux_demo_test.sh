#!/usr/bin/env bash
# flipline --demo in tmux: it plays the built-in recording of a game won (the
# same ticks as the golden replay it was made from, with its seed and nothing
# set) in the terminal at the game's pace, showing that game's screens;
# a key, even one the game knows, ends it with status 0 and the terminal
# given back; it writes no file.
source "$(dirname "$0")/tmux_lib.sh"

KEYS=$(dirname "$0")/../golden/demo_game.keys
NAMES=T,X,Y,Blo,Blomax,Exp,Biao,bl,br
read -r -a args <<< "$(sed -n 's/^# args: //p' "$KEYS")"
mkdir -p "$WORK/home"
start_shell 80 45
run_and_wait "stty -g > $WORK/stty.before"

# Standing still at tick 40, the demo shows the recorded game's screen.
run "XDG_STATE_HOME=$WORK/state HOME=$WORK/home $BIN --demo --freeze-at 40 --trace T --trace-file $WORK/frozen"
wait_for "the demo at tick 40" "$PATIENCE" ticks_past "$WORK/frozen" 40
expect_screen "of the demo at tick 40" --keys "$KEYS" "${args[@]}" --ticks 40
unfreeze
echo "ok: the demo's screen at tick 40 is that of $(basename "$KEYS")"

run_and_wait "clear"
record_pane
run "XDG_STATE_HOME=$WORK/state HOME=$WORK/home $BIN --demo --trace $NAMES --trace-file $WORK/live; echo status=\$?"
wait_for "the demo's ticks" "$PATIENCE" ticks_past "$WORK/live" 40
tm send-keys -t main Up
wait_for "the shell after a key" "$PATIENCE" prompt_shown
screen | grep -qx "status=0 *" || fail "the demo did not end with status 0"
expect_last_bytes "a key ended the demo" "$GIVE_BACK"
stop_recording_pane
run_and_wait "stty -g > $WORK/stty.after"
cmp -s "$WORK/stty.before" "$WORK/stty.after" || fail "the terminal's settings differ after the demo"
echo "ok: a key ends the demo with status 0 and the terminal given back"

# The same game as the golden replay run headless with its header's options.
ticks=$(last_tick "$WORK/live")
"$BIN" --headless --keys "$KEYS" "${args[@]}" --ticks "$ticks" --trace "$NAMES" > "$WORK/headless"
grep '^tick=' "$WORK/live" > "$WORK/live.ticks"
diff "$WORK/headless" "$WORK/live.ticks" > "$WORK/diff" ||
  fail "the demo is not the recorded game: $(head -5 "$WORK/diff")"
echo "ok: $ticks ticks of the demo are those of $(basename "$KEYS")"

[ ! -e "$WORK/state" ] && [ -z "$(ls -A "$WORK/home")" ] ||
  fail "the demo wrote files: $(find "$WORK/state" "$WORK/home" 2>/dev/null)"
echo "ok: the demo wrote no file"
