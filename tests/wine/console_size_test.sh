#!/usr/bin/env bash
# The game in wineconsole's window (a virtual X server) of 120 x 30, run by
# the probe that looks at the console before, during and after it
# (console_probe.cpp):
# - while the game plays, its screen buffer's window is 120 x 37, the window
#   on the screen is taller than before, and the console's title says the
#   wave;
# - after it, the shell's buffer is 120 x 30 with its window of 120 x 30
#   again, the console's title is its own, and the window on the screen is
#   as high and as wide as before;
# for a game ended by a key (frozen at a tick) and one ended by Ctrl-C.
# Nothing is looked at at a moment on the clock: the trace tells the tick, a
# frozen game stands still, the probe waits while a file says so, and each
# look is waited for until it shows what it should or the patience ends.
#
# Usage: console_size_test.sh flipline.exe console_probe.exe. Skips (77)
# without Xvfb or xdotool.
set -euo pipefail

EXE=$(readlink -f "$1")
PROBE=$(readlink -f "$2")
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "skip: no Xvfb or xdotool"; exit 77; }
WORK=$(mktemp -d /tmp/flipline-wine.XXXXXX)
export WINEDEBUG=-all
# The prefix of held_arrows_test.sh, beside the one given: made with a
# display. The two tests take turns (they set the console's size).
export WINEPREFIX="${WINEPREFIX:-$HOME/.wine}-display"
export LOCALAPPDATA="Z:${WORK//\//\\}\\appdata"
PATIENCE=60
XVFB_PID=""
GAME_PID=""
cleanup() {
  [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  wait 2>/dev/null || true
  [ -n "${KEEP_WORK:-}" ] || rm -rf "$WORK"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
# shellcheck source=wine_lib.sh
source "$(dirname "$0")/wine_lib.sh"
ended() { ! kill -0 "$GAME_PID" 2>/dev/null; }

display_num=""
for n in $(seq 150 199); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { display_num=$n; break; }
done
[ -n "$display_num" ] || fail "no free X display"
export DISPLAY=":$display_num"
Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp > "$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
wait_for "the X server" test -e "/tmp/.X11-unix/X$display_num"

bash "$(dirname "$0")/prefix.sh" wineserver wine || fail "wineboot could not make $WINEPREFIX"
# wineconsole's window: 120 x 30, its buffer as large, no scrollback.
wine reg add 'HKCU\Console' /v WindowSize /t REG_DWORD /d 0x1e0078 /f > /dev/null 2>&1
wine reg add 'HKCU\Console' /v ScreenBufferSize /t REG_DWORD /d 0x1e0078 /f > /dev/null 2>&1

# The console's X window: the one window shown on this X server; its size
# in pixels, "WIDTHxHEIGHT".
WINDOW=""
window() { WINDOW=$(xdotool search --onlyvisible --name '.' 2>/dev/null | head -1) && [ -n "$WINDOW" ]; }
geometry() { xdotool getwindowgeometry "$WINDOW" | sed -n 's/^ *Geometry: //p'; }
# The probe's look of $1 (before, during, after), line $2.
look() { sed -n "${2}p" "$WORK/$1.txt" 2>/dev/null | tr -d '\r'; }
shape_is() { [[ "$(look "$1" 2)" == "$2"* ]]; }
titled() { [[ "$(look during 2)" == *" title=flipline: wave 1 of 7" ]]; }

# play HOW STATUS ARGS...: the game in a fresh wineconsole, ended by HOW (a
# key or ctrl+c) once frozen at tick 40, with the exit status STATUS.
play() {
  local how=$1 status=$2
  shift 2
  rm -f "$WORK"/{before,during,after,status,trace}.txt
  touch "$WORK/hold"
  wine wineconsole "$(win "$PROBE")" "$(win "$WORK")" "$(win "$EXE")" "$@" --freeze-at 40 --trace X \
    --trace-file "$(win "$WORK/trace.txt")" > "$WORK/wineconsole.log" 2>&1 &
  GAME_PID=$!
  wait_for "the probe's first look" test -s "$WORK/before.txt"
  shape_is before "buffer=120x30 window=0,0,119,29 " || fail "the console is not 120 x 30 to begin with: $(look before 2)"
  wait_for "the console's window" window
  local before_px during_px after_px
  before_px=$(geometry)
  as_before() { [ "$(geometry)" = "$before_px" ]; }
  rm "$WORK/hold"
  # A window left too small holds the game before its first tick.
  poll "$PATIENCE" ticks_past 40 || fail "the game did not reach tick 40; its console: $(look during 2); $(look during 3)"
  poll "$PATIENCE" shape_is during "buffer=120x37 window=0,0,119,36 " ||
    fail "the game's window is not 120 x 37: $(look during 2)"
  poll "$PATIENCE" titled || fail "the title does not say the wave: $(look during 2)"
  during_px=$(geometry)
  [ "${during_px#*x}" -gt "${before_px#*x}" ] || fail "the window on the screen did not grow: $before_px, then $during_px"
  touch "$WORK/hold"
  xdotool windowfocus --sync "$WINDOW"
  xdotool key "$how"
  wait_for "the look after the game" test -s "$WORK/after.txt"
  [ "$(tr -d '\r ' < "$WORK/status.txt")" = "$status" ] || fail "status $(cat "$WORK/status.txt"), not $status"
  [ "$(look after 2)" = "$(look before 2)" ] || fail "the console is not as before: $(look before 2) / $(look after 2)"
  wait_for "the window on the screen as before ($before_px)" as_before
  after_px=$(geometry)
  rm "$WORK/hold"
  wait_for "the probe to end" ended
  echo "ok ($how): 120 x 30, then 120 x 37 with the wave as its title (window $before_px px, then $during_px), then 120 x 30 and its own title again ($after_px)"
}

play x 0 --seed 5 --lang en --no-scores
play ctrl+c 130 --seed 5 --lang en --no-scores
