#!/usr/bin/env bash
# The game in wine's console (its tty console, in a tmux pane), run by a
# probe that looks at the console before and after it (console_probe.cpp):
# - frozen at a tick, the pane shows the headless screen of that tick, cell
#   for cell (English texts: wine draws each cell of the buffer as one
#   character, and tmux draws a CJK glyph two columns wide, so the Chinese
#   texts push the columns after them to the right; the sprites' glyphs are
#   one column in tmux, and the blank the game puts after them keeps the
#   columns);
# - a key ends the frozen game with status 0, Ctrl-C ends a game with 130,
#   and after each the console is as before: the same input mode, the
#   cursor shown, the colours, the buffer's size, its window and the
#   console's title, the shell's screen buffer active again with what was
#   on it and the game's line below it;
# - while the game plays, the console's title says the wave;
# - the game ended by Ctrl-C is kept in the record (--scores).
# Nothing is looked at at a moment on the clock: the trace tells the tick,
# a frozen game stands still, and the probe runs after the game ended.
#
# Usage: console_test.sh flipline.exe console_probe.exe. Skips (77) without
# tmux.
set -euo pipefail
command -v tmux >/dev/null || { echo "skip: no tmux"; exit 77; }

EXE=$(readlink -f "$1")
PROBE=$(readlink -f "$2")
WORK=$(mktemp -d /tmp/flipline-wine.XXXXXX)
export WINEDEBUG=-all DISPLAY=
export LOCALAPPDATA="Z:${WORK//\//\\}\\appdata"
SOCKET="flipline-wine-$$-0"
PLAYS=0
PATIENCE=60
printf 'set -g status off\nset -g escape-time 0\n' > "$WORK/tmux.conf"

tm() { tmux -L "$SOCKET" -f "$WORK/tmux.conf" "$@"; }
cleanup() {
  tm kill-server >/dev/null 2>&1 || true
  [ -n "${KEEP_WORK:-}" ] || rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  echo "--- pane"
  tm capture-pane -p -t main 2>/dev/null || true
  exit 1
}
# shellcheck source=wine_lib.sh
source "$(dirname "$0")/wine_lib.sh"
finished() { [ -e "$WORK/done" ]; }

# play ARGS...: in a fresh pane, the probe writes a line, looks at the
# console, plays the game in it, writes its status and looks again.
play() {
  rm -f "$WORK"/{before,during,after,status,trace}.txt "$WORK/done"
  local cmd
  cmd=$(printf '%q ' wine "$PROBE" "$(win "$WORK")" "$(win "$EXE")" "$@" --trace X --trace-file "$(win "$WORK/trace.txt")")
  # A fresh server on a socket of its own, so that the one before may take
  # its time to go.
  tm kill-server >/dev/null 2>&1 || true
  PLAYS=$((PLAYS + 1))
  SOCKET="flipline-wine-$$-$PLAYS"
  tm new-session -d -s main -x 160 -y 45 "$cmd; touch $WORK/done; sleep 600"
}

# The console given back after a game that ended with status $1 and the
# line $2.
given_back() {
  wait_for "the game to end and the probe after it" finished
  [ "$(tr -d '\r ' < "$WORK/status.txt")" = "$1" ] || fail "status $(cat "$WORK/status.txt"), not $1"
  [ "$(head -2 "$WORK/before.txt")" = "$(head -2 "$WORK/after.txt")" ] ||
    fail "the console is not as before: $(head -2 "$WORK/before.txt") / $(head -2 "$WORK/after.txt")"
  grep -q "^row 0: before-the-game" "$WORK/after.txt" || fail "the shell's buffer is not back: $(cat "$WORK/after.txt")"
  grep -q "^row 1: flipline: $2" "$WORK/after.txt" || fail "no line '$2' below it: $(cat "$WORK/after.txt")"
}

# The headless screen of tick 40 as the console's cells: a glyph that is no
# ASCII takes two cells, the glyph and a blank.
wine "$EXE" --headless --seed 5 --ticks 40 --print screen --lang en | tr -d '\r' | sed 1d | head -37 |
  perl -CS -pe 's/([^\x00-\x7f])/$1 /g; s/ +$//' > "$WORK/expected.txt"
[ "$(wc -l < "$WORK/expected.txt")" = 37 ] || fail "no headless screen: $(cat "$WORK/expected.txt")"
pane_is_expected() {
  tm capture-pane -p -t main | head -37 | sed 's/ *$//' > "$WORK/pane.txt"
  cmp -s "$WORK/pane.txt" "$WORK/expected.txt"
}

play --seed 5 --lang en --no-scores --freeze-at 40
wait_for "tick 40" ticks_past 40
poll "$PATIENCE" pane_is_expected ||
  fail "the frozen screen is not the headless one: $(diff "$WORK/expected.txt" "$WORK/pane.txt" | head -20)"
echo "ok: frozen at tick 40, the console shows the game's screen of that tick"
titled() { grep -q ' title=flipline: wave 1 of 7$' "$WORK/during.txt" 2>/dev/null; }
poll "$PATIENCE" titled || fail "the console's title does not say the wave: $(sed -n 2p "$WORK/during.txt")"
echo "ok: the console's title says the wave"
tm send-keys -t main x
given_back 0 "ended in wave 1 of 7"
echo "ok: a key ends the frozen game; the console is given back"

play --seed 5
wait_for "the game's start-up trace" trace_started
tm send-keys -t main Enter
wait_for "tick 10" ticks_past 10
tm send-keys -t main C-c
given_back 130 "quit in wave 1 of 7"
echo "ok: Ctrl-C ends the game with 130; the console is given back"
wine "$EXE" --scores | tr -d '\r' > "$WORK/scores.txt"
grep -q "quit" "$WORK/scores.txt" || fail "the game is not kept: $(cat "$WORK/scores.txt")"
echo "ok: the game ended by Ctrl-C is kept"
