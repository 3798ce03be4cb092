#!/usr/bin/env bash
# A game played in tmux with --record: replayed headless it is the same game
# tick for tick, and --replay shows it again in the terminal to the same end,
# with the screen of any tick as the headless run has it (--freeze-at). The
# game played is kept in the record of games; the replay is not.
source "$(dirname "$0")/tmux_lib.sh"

NAMES=T,X,Vx,Vy,Y,Up,Down,u1,u2,Exp,Sy
start_shell 80 45
play "$BIN --seed 424242 --record $WORK/game.keys --trace $NAMES --trace-file $WORK/live"
wait_for "the game" "$PATIENCE" ticks_past "$WORK/live" 3
step() {  # keys..., then a few ticks
  local at
  at=$(last_tick "$WORK/live")
  tm send-keys -t main "$@"
  wait_for "ticks after $* (tick $at)" "$PATIENCE" ticks_past "$WORK/live" $((at + 4))
}
step Up
step Up
step Down
step Up
step Right Right Right
step Left
paused() { row 4 | grep -q "请按任意键继续"; }
tm send-keys -t main Space
wait_for "the pause" "$PATIENCE" paused
step z
step Up Down
tm send-keys -t main y n Space
wait_for "the second pause" "$PATIENCE" paused
step Enter
step Up
tm send-keys -t main C-c
wait_for "the shell" "$PATIENCE" prompt_shown

[ "$(kept_games 424242 quit)" = 1 ] || fail "the game played is not kept: $(cat "$SCORES" 2>&1)"
grep -q ' type space$' "$WORK/game.keys" || fail "no space recorded"
grep -q ' hold U$' "$WORK/game.keys" || fail "no held up arrow recorded"
grep -q '^[0-9]* end$' "$WORK/game.keys" || fail "no end recorded"
grep '^tick=' "$WORK/live" > "$WORK/live.ticks"
"$BIN" --headless --keys "$WORK/game.keys" --trace "$NAMES" > "$WORK/headless.ticks"
diff "$WORK/live.ticks" "$WORK/headless.ticks" > "$WORK/diff" ||
  fail "the headless replay differs from the game: $(head -5 "$WORK/diff")"
echo "ok: headless replay of $(wc -l < "$WORK/live.ticks") ticks is the same game"

# Watched again and standing still halfway: the screen of that tick.
half=$(($(wc -l < "$WORK/live.ticks") / 2))
freeze_and_expect_screen "halfway through the replay" "$half" T --keys "$WORK/game.keys"
unfreeze
echo "ok: --replay --freeze-at $half shows the screen of tick $half"

# Watch it again in the terminal: it runs to the recorded end by itself.
# Its last frame is compared below: with tmux's alternate screen off, as on
# a terminal without one, the frame stays and the game's line comes below
# the playfield.
tm set-option -w -t main alternate-screen off
run_and_wait_up_to $((PATIENCE + 30)) "clear; $BIN --replay $WORK/game.keys --trace $NAMES --trace-file $WORK/watched"
row 37 | grep -qE "$(summary_pattern "ended")" || fail "row 37 after the replay: $(row 37)"
[ "$(grep -c '^[0-9]' "$SCORES")" = 1 ] || fail "the replay was kept: $(cat "$SCORES")"
grep '^tick=' "$WORK/watched" > "$WORK/watched.ticks"
diff "$WORK/live.ticks" "$WORK/watched.ticks" > "$WORK/diff" ||
  fail "--replay differs from the game: $(head -5 "$WORK/diff")"
# The terminal's last frame is the headless screen of the last tick.
headless_screen --keys "$WORK/game.keys" > "$WORK/headless.screen"
pane_screen > "$WORK/terminal.screen"
diff "$WORK/headless.screen" "$WORK/terminal.screen" > "$WORK/diff" ||
  fail "the replay's last frame differs from the headless screen: $(head -8 "$WORK/diff")"
echo "ok: --replay shows the same game"

# --ticks ends the replay after that tick, and --no-sleep runs it without the
# pauses: the same ticks, in a fraction of the time.
run_and_wait "clear; $BIN --replay $WORK/game.keys --ticks 40 --no-sleep --trace $NAMES --trace-file $WORK/cut; echo status=\$?"
screen | grep -q '^status=0' || fail "--ticks did not end with status 0: $(screen | grep status)"
grep '^tick=' "$WORK/cut" > "$WORK/cut.ticks"
head -40 "$WORK/live.ticks" | diff - "$WORK/cut.ticks" > "$WORK/diff" ||
  fail "--ticks 40 --no-sleep is not the first 40 ticks: $(head -5 "$WORK/diff")"
echo "ok: --ticks 40 --no-sleep replays the first 40 ticks and ends"

# A key script's '# args:' line starts the replay as the game it records
# was started: the golden boss fight replays the boss wave, as headless.
BOSS=$(dirname "$0")/../golden/boss1_fight.keys
run_and_wait "clear; $BIN --replay $BOSS --ticks 30 --no-sleep --trace Win,Boss,Blomax,$NAMES --trace-file $WORK/boss; echo status=\$?"
screen | grep -q '^status=0' || fail "the boss fight's replay: $(screen | grep status)"
grep '^tick=' "$WORK/boss" > "$WORK/boss.ticks"
grep -q '^tick=1 Win=1 Boss=[1-3] Blomax=100000 ' "$WORK/boss.ticks" || fail "no boss wave: $(head -1 "$WORK/boss.ticks")"
"$BIN" --headless --keys "$BOSS" --ticks 30 --trace "Win,Boss,Blomax,$NAMES" | diff - "$WORK/boss.ticks" > "$WORK/diff" ||
  fail "the boss fight's replay differs from the headless one: $(head -5 "$WORK/diff")"
echo "ok: --replay starts with the options of the script's '# args:' line"
