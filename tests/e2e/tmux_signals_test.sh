#!/usr/bin/env bash
# Every way out leaves the terminal as it was: stty settings, the cursor shown,
# the colours reset, the shell's screen back with the command line that
# started the game and without the playfield, and the last bytes the game
# sent are the give-back sequence, then its line on how the game ended
# (none after a crash). Signals come during play, during the pause and
# during the talent offer. Ctrl-Z, or SIGTSTP from elsewhere, suspends with
# the terminal given back; SIGCONT from elsewhere does not let the game take
# the terminal from the shell, and fg brings the game back in full. The
# games that ticked are kept in the record, a crashed one is not. A killed
# pane ends the game at once: no tick after it.
source "$(dirname "$0")/tmux_lib.sh"

status_row_drawn() { row 1 | grep -q 血量; }
paused() { row 4 | grep -q "请按任意键继续"; }
offered() { screen | grep -q "换否"; }
# The game: the one process the shell in the pane runs.
game_pid() { pgrep -P "$(cursor pane_pid)"; }

start_shell 80 45
run_and_wait "stty -g > $WORK/before"

# check_given_back WHAT STATUS OUTCOME [SEQUENCE]: the shell is back after
# WHAT with the terminal as before, the game's line says it ended by OUTCOME
# (none: no line), and the game's last bytes were SEQUENCE.
check_given_back() {
  wait_for "the shell after $1" "$PATIENCE" prompt_shown
  [ "$(cursor cursor_flag)" = 1 ] || fail "cursor hidden after $1"
  shell_screen_back "$1" "\$ $BIN --seed 5" "$3"
  expect_last_bytes "$1" "${4:-$GIVE_BACK}"
  stop_recording_pane
  run_and_wait "echo status=\$? > $WORK/status; stty -g > $WORK/after; clear"
  grep -qx "status=$2" "$WORK/status" || fail "status after $1: $(cat "$WORK/status"), want $2"
  cmp -s "$WORK/before" "$WORK/after" || fail "stty settings differ after $1"
  echo "ok: $1"
}

# start_game [STAGE]: play (the default), pause or offer.
start_game() {
  rm -f "$WORK/trace"
  record_pane
  case ${1:-play} in
    play | pause)
      play "$BIN --seed 5 --record $WORK/game.keys --trace T --trace-file $WORK/trace"
      wait_for "the game" "$PATIENCE" ticks_past "$WORK/trace" 3
      ;;
    offer)
      # The wave after the first boss opens with the talent offer.
      play "$BIN --seed 5 --set Win=2 --trace T --trace-file $WORK/trace"
      wait_for "the talent offer" "$PATIENCE" offered
      ;;
  esac
  if [ "${1:-play}" = pause ]; then
    tm send-keys -t main Space
    wait_for "the pause" "$PATIENCE" paused
  fi
}

# How the game's line and the record name the end by SIGsig.
ended_by() { if [ "$1" = INT ]; then echo quit; else echo "ended by SIG$1"; fi; }
kept_as() { if [ "$1" = INT ]; then echo quit; else echo "SIG$1"; fi; }

for sig in TERM HUP INT QUIT; do
  start_game
  pid=$(game_pid) || fail "no game process"
  kill -s "$sig" "$pid"
  check_given_back "SIG$sig" $((128 + $(kill -l "$sig"))) "$(ended_by "$sig")"
  [ "$(kept_games 5 "$(kept_as "$sig")")" = 1 ] || fail "the game ended by SIG$sig is not kept once"
done
for sig in SEGV ABRT BUS; do
  start_game
  pid=$(game_pid) || fail "no game process"
  kill -s "$sig" "$pid"
  check_given_back "SIG$sig" $((128 + $(kill -l "$sig"))) "" "$CRASH_GIVE_BACK"
done
[ "$(grep -c '^[0-9]' "$SCORES")" = 4 ] || fail "the record is not the four games that ended: $(cat "$SCORES")"

for stage in pause offer; do
  for sig in INT TERM HUP; do
    start_game "$stage"
    pid=$(game_pid) || fail "no game process"
    at=$(last_tick "$WORK/trace")
    kill -s "$sig" "$pid"
    check_given_back "SIG$sig during the $stage" $((128 + $(kill -l "$sig"))) "$(ended_by "$sig")"
    [ "$(last_tick "$WORK/trace")" = "$at" ] || fail "the game ticked on from the $stage before SIG$sig ended it"
  done
done

# A game killed in the talent offer never ticked: it is not kept.
[ "$(grep -c '^[0-9]' "$SCORES")" = 7 ] || fail "the record is not the seven games that ticked: $(cat "$SCORES")"

# Ctrl-Z and fg: the full redraw after fg is the game's own screen, as seen
# at a pause.
start_game
tm send-keys -t main C-z
wait_for "the shell after Ctrl-Z" "$PATIENCE" prompt_shown
[ "$(cursor cursor_flag)" = 1 ] || fail "cursor hidden while suspended"
shell_screen_back "Ctrl-Z" "\$ $BIN --seed 5"
screen | grep -q "Stopped" || fail "no word of the shell on the stopped job"
expect_last_bytes "Ctrl-Z" "$GIVE_BACK"
run_and_wait "stty -g > $WORK/suspended"
cmp -s "$WORK/before" "$WORK/suspended" || fail "stty settings differ while suspended"
suspended_at=$(last_tick "$WORK/trace")
run "fg"
wait_for "ticks after fg" "$PATIENCE" ticks_past "$WORK/trace" $((suspended_at + 5))
pause_and_expect_screen "after fg" "$WORK/game.keys"
[ -z "$(screen | grep -F 'Stopped')" ] || fail "the shell's lines were not cleared by the redraw"
tm send-keys -t main C-c
check_given_back "Ctrl-C after fg" 130 quit

# SIGTSTP and SIGCONT from another process. Continued in the background, the
# game must not take the terminal from the shell: it stops again as soon as
# it tries (SIGTTOU), with nothing written. That it ran in between is told
# by its count of context switches (stopping is one).
switches() { awk '/^(non)?voluntary_ctxt_switches:/ { n += $2 } END { print n + 0 }' "/proc/$1/status" 2>/dev/null; }
ran_and_stopped() { [ "$(switches "$1")" -gt "$2" ] && stopped "$1"; }
start_game
pid=$(game_pid) || fail "no game process"
kill -TSTP "$pid"
wait_for "the shell after SIGTSTP" "$PATIENCE" prompt_shown
[ "$(cursor cursor_flag)" = 1 ] || fail "cursor hidden after SIGTSTP"
shell_screen_back "SIGTSTP" "\$ $BIN --seed 5"
expect_last_bytes "SIGTSTP" "$GIVE_BACK"
wait_for "the game stopped" "$PATIENCE" stopped "$pid"
suspended_at=$(last_tick "$WORK/trace")
before_cont=$(switches "$pid")
kill -CONT "$pid"
wait_for "the game continued and stopped again in the background" "$PATIENCE" ran_and_stopped "$pid" "$before_cont"
[ "$(last_tick "$WORK/trace")" = "$suspended_at" ] || fail "the game ticked in the background after SIGCONT"
expect_last_bytes "SIGCONT in the background" "$GIVE_BACK"
run_and_wait "stty -g > $WORK/suspended"
cmp -s "$WORK/before" "$WORK/suspended" || fail "stty settings differ after SIGCONT in the background"
[ "$(cursor cursor_flag)" = 1 ] || fail "cursor hidden after SIGCONT in the background"
run "fg"
wait_for "ticks after fg" "$PATIENCE" ticks_past "$WORK/trace" $((suspended_at + 5))
wait_for "the status rows after fg" "$PATIENCE" status_row_drawn
echo "ok: SIGTSTP, SIGCONT in the background, fg"
kill -TERM "$pid"
check_given_back "SIGTERM after SIGTSTP, SIGCONT and fg" 143 "ended by SIGTERM"
[ "$(grep -c '^[0-9]' "$SCORES")" = 9 ] || fail "the games after a suspend are not kept: $(cat "$SCORES")"

# The pane killed: the terminal is gone. The game ends at once (no tick after
# the one it was in), with its hang-up (its controlling terminal), while
# suspended (the hang-up comes with a SIGCONT), or, in a session of its own
# that gets no hang-up, with the end of its input. The processor time it
# takes to end is tried in tests/platform/posix/terminal_faults_test.cpp.
# Ended: no such process, or one whose parent has not reaped it yet.
gone() { [ ! -e "/proc/$1" ] || [ "$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null || true)" = Z ]; }
for how in hang-up suspended end-of-input; do
  start_shell 80 45
  rm -f "$WORK/trace"
  if [ "$how" != end-of-input ]; then
    play "$BIN --seed 5 --trace T --trace-file $WORK/trace"
    wait_for "the game" "$PATIENCE" ticks_past "$WORK/trace" 3
    pid=$(game_pid) || fail "no game process"
    if [ "$how" = suspended ]; then
      tm send-keys -t main C-z
      wait_for "the game suspended" "$PATIENCE" stopped "$pid"
    fi
  else
    # setsid runs the game in a child of its own: the game says its number
    # before it starts.
    rm -f "$WORK/game.pid"
    play "setsid -w sh -c 'echo \$\$ > $WORK/game.pid; exec $BIN --seed 5 --trace T --trace-file $WORK/trace'"
    wait_for "the game" "$PATIENCE" ticks_past "$WORK/trace" 3
    pid=$(cat "$WORK/game.pid") || fail "no game process"
  fi
  started=$(date +%s%N)
  tm kill-pane -t main
  # Read after the pane went: the game may finish the tick it was in.
  ticked=$(last_tick "$WORK/trace")
  if ! poll "$PATIENCE" gone "$pid"; then
    cpu=$(awk '{ print $14 + $15 }' "/proc/$pid/stat" 2>/dev/null || true)
    kill -KILL "$pid" 2>/dev/null || true
    fail "the game still ran $PATIENCE s after its pane was killed ($how), with ${cpu:-?} ticks of processor time"
  fi
  [ "$(last_tick "$WORK/trace")" -le $((ticked + 1)) ] ||
    fail "the game ticked on after its pane was killed ($how): tick $ticked, then $(last_tick "$WORK/trace")"
  echo "ok: pane killed ($how): the game gone within $((($(date +%s%N) - started) / 1000000)) ms"
done
