#!/usr/bin/env bash
# Makes docs/screenshot.png: flipline in a real terminal. kitty, drawing with
# Mesa's software GL in a virtual X server (Xvfb), is sized to the 60 x 37
# playfield and plays `flipline --demo --freeze-at TICK`; once the demo stands
# still at that tick (the screen that `flipline --headless --keys
# tests/golden/demo_game.keys --ticks TICK --print screen` prints) the window
# is taken with xwd and turned into a PNG with netpbm.
#
#   bash scripts/screenshot.sh [TICK]   default 5640: boss 1's homing shots
#                                       in flight, darts flying at it, the
#                                       water power-up's drops and the magnet
#                                       pulling gems; about 4 min into the demo
#
# Builds the game first (scripts/build.sh). Installs what it needs where it is
# missing (scripts/setup.sh --screenshot-tools): kitty, Xvfb, Mesa, xdotool,
# the DejaVu and WenQuanYi fonts (the game's texts are Chinese), xwd and
# netpbm.
set -euo pipefail
cd "$(dirname "$0")/.."

tick=${1:-5640}
[[ $tick =~ ^[1-9][0-9]*$ ]] || { echo "usage: bash scripts/screenshot.sh [TICK]" >&2; exit 2; }

bash scripts/setup.sh --screenshot-tools
bash scripts/build.sh >&2
BIN=$PWD/build-play/flipline
OUT=$PWD/docs/screenshot.png

WORK=$(mktemp -d /tmp/flipline-screenshot.XXXXXX)
source tests/e2e/xvfb_lib.sh
cleanup() {
  stop_x
  rm -rf "$WORK"
}
trap cleanup EXIT
die() {
  echo "screenshot: $*" >&2
  tail -20 "$WORK/kitty.log" >&2 2>/dev/null || true
  exit 1
}
wait_for() {  # description seconds command...
  local what=$1 tries=$(($2 * 10))
  shift 2
  for ((i = 0; i < tries; i++)); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  die "timed out waiting for $what"
}

start_xvfb || die "no X server"
export LIBGL_ALWAYS_SOFTWARE=1 LANG=C.UTF-8 LC_ALL=C.UTF-8

# The demo writes no file but its trace, which says how far it is.
kitty --config NONE -o font_family="DejaVu Sans Mono" -o font_size=13 -o remember_window_size=no \
  -o initial_window_width=60c -o initial_window_height=37c -o window_padding_width=8 \
  -o cursor_blink_interval=0 -o enable_audio_bell=no -o allow_remote_control=no \
  "$BIN" --demo --freeze-at "$tick" --trace T --trace-file "$WORK/trace" > "$WORK/kitty.log" 2>&1 &
KITTY_PID=$!

last_tick() { local t; t=$(grep '^tick=' "$WORK/trace" 2>/dev/null | tail -1 | sed 's/^tick=\([0-9]*\).*/\1/'); echo "${t:-0}"; }
reached() { [ "$(last_tick)" -ge "$tick" ]; }
wait_for "the demo to start" 30 test -s "$WORK/trace"
echo "screenshot: waiting for tick $tick of the demo" >&2
wait_for "tick $tick" $((tick / 10 + 60)) reached
sleep 2  # the frame is sent; give kitty, drawing in software, time to paint it
window=$(xdotool search --class kitty | head -1)
[ -n "$window" ] || die "no kitty window"
xwd -silent -id "$window" > "$WORK/shot.xwd"
xwdtopnm "$WORK/shot.xwd" 2>/dev/null | pnmtopng -compression 9 > "$WORK/shot.png" 2>/dev/null
[ -s "$WORK/shot.png" ] || die "no PNG made"
mv "$WORK/shot.png" "$OUT"
echo "screenshot: wrote $OUT ($(wc -c < "$OUT") bytes) at tick $(last_tick)" >&2
