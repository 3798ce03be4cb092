#!/usr/bin/env bash
# The terminal game under a locale that writes numbers with a decimal comma
# (de_DE.UTF-8, made here with localedef): a float given with --set is
# taken, and the trace and the hit points of the boss wave's bar are written
# with a decimal point, as in every other locale.
source "$(dirname "$0")/tmux_lib.sh"

if ! command -v localedef > /dev/null; then
  echo "SKIP: localedef is missing (Debian's locales package): no comma-decimal locale to play under"
  exit 77
fi
mkdir -p "$WORK/locale"
# Its status tells warnings from errors only loosely: the locale is tried instead.
localedef -i de_DE -f UTF-8 "$WORK/locale/de_DE.UTF-8" > "$WORK/localedef.log" 2>&1 || true
COMMA=(env LC_ALL=de_DE.UTF-8 LOCPATH="$WORK/locale")
if [ "$("${COMMA[@]}" locale decimal_point 2> /dev/null)" != "," ]; then
  echo "SKIP: localedef made no de_DE.UTF-8 with a decimal comma: $(head -c 300 "$WORK/localedef.log")"
  exit 77
fi

decimal_point_on_screen() { screen | grep -q '[0-9]\.[0-9]'; }

start_shell 60 37
play "${COMMA[*]} $BIN --seed 3 --no-scores --set Win=1 --set Hui=2.5 --trace Hui --trace-file $WORK/trace"
wait_for "the first tick traced" "$PATIENCE" ticks_past "$WORK/trace" 1
grep -q '^tick=1 Hui=2.5$' "$WORK/trace" || fail "the set float or its trace: $(grep -m1 '^tick=1' "$WORK/trace")"
# The boss wave shows the figure's hit points with one decimal on its bar.
wait_for "hit points with a decimal point" "$PATIENCE" decimal_point_on_screen
! screen | grep -q '[0-9],[0-9]' || fail "a number with a decimal comma on the screen"

tm send-keys -t main C-c
wait_for "the shell after Ctrl-C" "$PATIENCE" prompt_shown
echo "ok: numbers with a decimal point under a decimal-comma locale"
