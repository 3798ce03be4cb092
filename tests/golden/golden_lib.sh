# What a golden replay pins: the state of a few values after every tick of the
# wave (where the figure is, its hit points and experience, the entity table's
# window), and the whole state, screen and colours at the end.
# Sourced by tests/golden/golden_test.sh and scripts/golden.sh.
GOLDEN_TRACE=T,X,Y,Blo,Exp,bl,br

# golden_output FLIPLINE KEYS: the output that NAME.out holds for NAME.keys.
# A key script's `# args:` line adds options, such as the --set that starts a
# power-up.
golden_output() {
  local args=()
  read -r -a args <<< "$(sed -n 's/^# args: //p' "$2")"
  "$1" --headless --keys "$2" "${args[@]}" --trace "$GOLDEN_TRACE" --print state,screen,colors
}

# Whether an output lives through its whole wave: no death, and 1400 ticks.
golden_whole_wave() { grep -qx 'D=0' "$1" && grep -qx 'T=1400' "$1"; }
