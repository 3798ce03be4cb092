# What a golden replay pins: a few values after every tick (where the figure
# is, its hit points and experience, the entity table's window), and the
# whole state, screen and colours at the end.
# Sourced by tests/golden/golden_test.sh and scripts/golden.sh.
#
# A key script may carry, in comments, `# args: OPTIONS` (the --set that
# starts a power-up or a boss fight, which flipline applies itself when it
# plays the script) and `# trace: NAMES` (other values to trace every tick,
# or `none`).
GOLDEN_TRACE=T,X,Y,Blo,Exp,bl,br

# golden_output FLIPLINE KEYS [given]: the output that NAME.out holds for
# NAME.keys. With `given`, the words of the script's `# args:` line are also
# given on the command line, where they must change nothing.
golden_output() {
  local args=() trace
  if [ "${3:-}" = given ]; then read -r -a args <<< "$(sed -n 's/^# args: //p' "$2")"; fi
  trace=$(sed -n 's/^# trace: //p' "$2")
  trace=${trace:-$GOLDEN_TRACE}
  if [ "$trace" = none ]; then
    "$1" --headless --keys "$2" "${args[@]}" --print state,screen,colors
  else
    "$1" --headless --keys "$2" "${args[@]}" --trace "$trace" --print state,screen,colors
  fi
}

# Every golden replay is of a figure that lives: a death restarts the wave,
# and the replay would no longer be of the game it was made for.
golden_lives() { grep -qx 'D=0' "$1"; }
