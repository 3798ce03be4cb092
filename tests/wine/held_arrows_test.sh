#!/usr/bin/env bash
# A held arrow in wine's console window (wineconsole on a virtual X server,
# the key held with xdotool's keydown and keyup): the recording holds it
# without a gap from the tick after its key-down to a tick after its key-up,
# however long the X server waits before repeating it, or whether it does.
# Held until the trace is 40 ticks past the tick before the key-down, it is
# held for more than 40 ticks. Counted in ticks, from the trace and the
# recording, never on the clock.
#
# Usage: held_arrows_test.sh flipline.exe. Skips (77) without Xvfb or xdotool.
set -euo pipefail

EXE=$(readlink -f "$1")
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "skip: no Xvfb or xdotool"; exit 77; }
WORK=$(mktemp -d /tmp/flipline-wine.XXXXXX)
export WINEDEBUG=-all
# A prefix of its own beside the one given, kept between runs: the given
# one's desktop may have started without a display, and this one's server
# is ended with the X server.
export WINEPREFIX="${WINEPREFIX:-$HOME/.wine}-display"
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

# The prefix made where there is none (prefix.sh: what wine says is shown,
# a server that an earlier run left going down waited for); wineconsole's
# window large enough for the playfield: 80 x 45.
bash "$(dirname "$0")/prefix.sh" wineserver wine || fail "wineboot could not make $WINEPREFIX"
wine reg add 'HKCU\Console' /v WindowSize /t REG_DWORD /d 0x2d0050 /f > /dev/null 2>&1
wine reg add 'HKCU\Console' /v ScreenBufferSize /t REG_DWORD /d 0x2d0050 /f > /dev/null 2>&1
wine wineconsole "$(win "$EXE")" --seed 7 --no-scores --record "$(win "$WORK/rec.keys")" --trace X \
  --trace-file "$(win "$WORK/trace.txt")" > "$WORK/wineconsole.log" 2>&1 &
GAME_PID=$!
wait_for "the game's start-up trace" trace_started
window() { xdotool search --name 'flipline' > "$WORK/window" 2>/dev/null; }
wait_for "the console's window" window
xdotool windowfocus --sync "$(head -1 "$WORK/window")"
xdotool key Return
wait_for "the game's ticks" ticks_past 10

before=$(last_tick)
xdotool keydown Left
wait_for "40 ticks with the arrow held" ticks_past $((before + 40))
xdotool keyup Left
after=$(last_tick)
wait_for "10 ticks after the key-up" ticks_past $((after + 10))
xdotool key ctrl+c
wait_for "the game to end" ended

holds=$(grep -E '^[0-9]+ hold ' "$WORK/rec.keys" || true)
[ "$(echo "$holds" | awk '{ print $3 }' | tr '\n' ' ')" = "L - " ] ||
  fail "the arrow was not held in one piece: $holds"
start=$(echo "$holds" | awk 'NR == 1 { print $1 }')
end=$(echo "$holds" | awk 'NR == 2 { print $1 }')
[ "$start" -gt "$before" ] || fail "held from tick $start, before the key-down after tick $before"
[ "$end" -gt $((before + 40)) ] || fail "let go at tick $end, before tick $((before + 40)) when it was still held"
echo "ok: held from tick $start to tick $end without a gap (key-down after tick $before, key-up after tick $after)"
