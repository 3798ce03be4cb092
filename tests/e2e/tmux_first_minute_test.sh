#!/usr/bin/env bash
# The first minute of a game played in tmux: the start page in the language
# the locale asks for, the help over a paused game and back to the same
# tick, and the question before quitting: n goes on, y ends the game as
# Ctrl-C does, the terminal given back. Each look waits for the screen of a
# game standing still (at the start page, a pause, the help, the question)
# or for a line in the recording.
source "$(dirname "$0")/tmux_lib.sh"

# The game's language from the locale: LC_ALL and LC_MESSAGES unset, LANG
# decides; the characters stay UTF-8 (LC_CTYPE), whichever locales the
# machine has.
in_locale() { echo "env -u LC_ALL -u LC_MESSAGES LC_CTYPE=C.UTF-8 LANG=$1"; }
shows() { screen | grep -qF -- "$1"; }
not_shown() { ! screen | grep -qF -- "$1"; }

start_shell 80 45
run_and_wait "stty -g > $WORK/before"
run_and_wait "clear; echo before the game"
run "$(in_locale en_US.UTF-8) $BIN --seed 7 --no-scores --record $WORK/game.keys --trace T --trace-file $WORK/trace"
wait_for "the start page" "$PATIENCE" start_page_shown
for text in "Language: English" "--lang zh" "Pace: 100%" "Press a key to start" "q or Esc: quit" "? or F1: help"; do
  shows "$text" || fail "the start page does not say: $text"
done
[ "$(last_tick "$WORK/trace")" = 0 ] || fail "ticks before the start page's key"

# The help from the start page, and back to it.
tm send-keys -t main '?'
wait_for "the help from the start page" "$PATIENCE" shows "flipline help  1/5  Keys"
tm send-keys -t main x
wait_for "the start page again" "$PATIENCE" start_page_shown
[ "$(last_tick "$WORK/trace")" = 0 ] || fail "ticks while the start page stood"

tm send-keys -t main Enter
wait_for "ticks after the start page's key" "$PATIENCE" ticks_past "$WORK/trace" 5
grep -q '^# args: --lang en$' "$WORK/game.keys" || fail "the recording does not keep the language: $(head -5 "$WORK/game.keys")"

# The help over a paused game: F1, a page turned, any key back to the paused
# game's own screen of the same tick, the pause still on.
pause_and_expect_screen "before the help" "$WORK/game.keys"
tm send-keys -t main F1
wait_for "the help's first page" "$PATIENCE" shows "flipline help  1/5  Keys"
tm send-keys -t main Right
wait_for "the help's second page" "$PATIENCE" shows "2/5  What hurts"
tm send-keys -t main x
expect_screen "back at the pause after the help (tick $PAUSED_AT)" --keys "$WORK/game.keys"
resume v "$WORK/game.keys"

# q asks; n goes on.
tm send-keys -t main q
wait_for "the question" "$PATIENCE" shows "Quit? (y/n)"
tm send-keys -t main n
wait_for "the question gone" "$PATIENCE" not_shown "Quit? (y/n)"
after_no=$(last_tick "$WORK/trace")
wait_for "ticks after no" "$PATIENCE" ticks_past "$WORK/trace" $((after_no + 5))

# Esc asks too; y ends the game as Ctrl-C does.
tm send-keys -t main Escape
wait_for "the question after Esc" "$PATIENCE" shows "Quit? (y/n)"
tm send-keys -t main y
wait_for "the shell after y" "$PATIENCE" prompt_shown
shell_screen_back "q, then y" "before the game" quit
run_and_wait "echo status=\$? > $WORK/status; stty -g > $WORK/after"
grep -qx "status=130" "$WORK/status" || fail "exit status after y: $(cat "$WORK/status")"
cmp -s "$WORK/before" "$WORK/after" || fail "stty settings differ after y"
for key in '?' q n x; do
  ! grep -q "^[0-9]* type $key\$" "$WORK/game.keys" || fail "the help's or the question's key $key is in the recording"
done
# The recording is the game played: headless, it comes to the tick the
# game ended at.
"$BIN" --headless --keys "$WORK/game.keys" --trace T | grep '^tick=' | tail -n 1 > "$WORK/replayed"
grep '^tick=' "$WORK/trace" | tail -n 1 | cmp -s - "$WORK/replayed" ||
  fail "the recording replays to $(cat "$WORK/replayed"), the game ended at $(grep '^tick=' "$WORK/trace" | tail -n 1)"
echo "ok: the first minute in English"

# Chinese where the locale is Chinese, and where it names no language.
for locale in zh_CN.UTF-8 C.UTF-8; do
  start_shell 80 45
  run "$(in_locale "$locale") $BIN --seed 7 --no-scores"
  wait_for "the start page ($locale)" "$PATIENCE" start_page_shown
  shows "语言：中文" || fail "the start page is not in Chinese for LANG=$locale"
  tm send-keys -t main q
  wait_for "the question in Chinese ($locale)" "$PATIENCE" shows "退出？（y/n）"
  tm send-keys -t main y
  wait_for "the shell after y ($locale)" "$PATIENCE" prompt_shown
  echo "ok: Chinese for LANG=$locale"
done
