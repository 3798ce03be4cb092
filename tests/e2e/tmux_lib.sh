# Helpers for the end-to-end tests that drive flipline in tmux. Sourced by
# the *_test.sh scripts with the binary as $1.
#
# The tests hold on a busy machine: none looks at the pane or the game at a
# moment on the clock. What the game did comes from its trace and its
# recording (files that only grow); what the terminal shows is looked at
# only while the game stands still (at a pause, at --freeze-at, or after it
# ended), and compared with the headless screen of the same tick. Every
# wait is for something that stays once it is there, and is patient.
set -euo pipefail

BIN=$(readlink -f "$1")
export LANG=C.UTF-8 LC_ALL=C.UTF-8
WORK=$(mktemp -d /tmp/flipline-e2e.XXXXXX)
# The games keep their record here, never in the home's.
export XDG_STATE_HOME="$WORK/state"
SCORES="$XDG_STATE_HOME/flipline/scores.txt"
SOCKET="flipline-e2e-$$-0"
# Seconds to wait for anything that must come: long enough for a machine
# busy with other work, so that only what never comes fails a test.
PATIENCE=30
SHELLS=0
printf 'set -g status off\nset -g escape-time 0\n' > "$WORK/tmux.conf"

tm() { tmux -L "$SOCKET" -f "$WORK/tmux.conf" "$@"; }

cleanup() {
  tm kill-server >/dev/null 2>&1 || true
  [ -n "${KEEP_WORK:-}" ] || rm -rf "$WORK"
}
trap cleanup EXIT

# A shell in a fresh tmux server (on a socket of its own, so that the one
# before may take its time to go), COLS x ROWS, prompt "$ ".
start_shell() {
  tm kill-server >/dev/null 2>&1 || true
  SHELLS=$((SHELLS + 1))
  SOCKET="flipline-e2e-$$-$SHELLS"
  tm new-session -d -s main -x "$1" -y "$2" "env PS1='$ ' bash --norc --noprofile"
  wait_for "the shell's prompt" "$PATIENCE" prompt_shown
}

screen() { tm capture-pane -p -t main; }
# The pane with its wrapped lines joined, and with the escapes of its colours.
joined_screen() { tm capture-pane -p -J -t main; }
coloured_screen() { tm capture-pane -p -e -t main; }
# Whether a cell of the pane has a colour or an attribute (tmux writes 39 and
# 49 where the default colours come back).
coloured_cells() {
  coloured_screen | perl -0777 -ne 'my $c = 0;
    while (/\e\[([0-9;:]*)m/g) { for (split /[;:]/, $1) { $c = 1 if $_ ne "" && $_ != 0 && $_ != 39 && $_ != 49 } }
    exit !$c'
}
# Row n (0-based) of the pane.
row() { screen | sed -n "$(($1 + 1))p"; }
cursor() { tm display -p -t main "#{$1}"; }
prompt_shown() { [ "$(row "$(cursor cursor_y)" | sed "s/ *$//")" = "\$" ]; }

fail() {
  echo "FAIL: $*"
  echo "--- screen"
  screen || true
  exit 1
}

# poll SECONDS COMMAND...: polls until the command succeeds; whether it did.
poll() {
  local tries=$(($1 * 20)) i
  shift
  for ((i = 0; i < tries; i++)); do
    if "$@"; then return 0; fi
    sleep 0.05
  done
  return 1
}

# wait_for DESCRIPTION SECONDS COMMAND...: polls until the command succeeds.
wait_for() {
  local what=$1 seconds=$2
  shift 2
  poll "$seconds" "$@" || fail "timed out waiting for $what"
}

# Types a command line into the shell.
run() { tm send-keys -t main -l "$*"; tm send-keys -t main Enter; }

# The start page a game played from the keyboard shows before its first
# tick; it stands until a key.
start_page_shown() { screen | grep -q 'F L I P L I N E'; }
# Types a command line that starts a game played from the keyboard, waits
# for its start page and starts the game with Enter, the start page's key.
play() {
  run "$@"
  wait_for "the start page" "$PATIENCE" start_page_shown
  tm send-keys -t main Enter
}

# The whole lines of a file the game is writing: a line being written may
# have only part of its values yet.
whole_lines() { [ -e "$1" ] && head -n "$(wc -l < "$1")" "$1"; }
# The last tick number in a trace file (0 before the first).
last_tick() { local t; t=$(whole_lines "$1" | grep '^tick=' | tail -1 | sed 's/^tick=\([0-9]*\).*/\1/'); echo "${t:-0}"; }
ticks_past() { [ "$(last_tick "$1")" -ge "$2" ]; }

ground_line_intact() { [ "$(row 20 | cut -c1-60)" = "$(printf '=%.0s' $(seq 60))" ]; }

# Runs the shell's command and waits for its prompt to come back: first for
# the command to show, so that the prompt it was typed at is not taken for it.
# run_and_wait_up_to SECONDS COMMAND...: for a command that may take longer.
screen_is_not() { [ "$(screen)" != "$1" ]; }
run_and_wait_up_to() {
  local seconds=$1 before
  shift
  before=$(screen)
  run "$@"
  wait_for "the command to show: $*" "$PATIENCE" screen_is_not "$before"
  wait_for "the prompt after: $*" "$seconds" prompt_shown
}
run_and_wait() { run_and_wait_up_to "$PATIENCE" "$@"; }

# What the pane is sent from now on, byte for byte, goes to $WORK/pane.out.
record_pane() {
  tm pipe-pane -t main >/dev/null 2>&1 || true
  : > "$WORK/pane.out"
  tm pipe-pane -t main -o "cat >> $WORK/pane.out"
}
stop_recording_pane() { tm pipe-pane -t main; }

# The way out given back by the game on this terminal (tmux: no kitty
# keyboard, the cursor shown before, a title taken): the shell's title
# popped, colours reset, the cursor below the playfield, the shell's screen
# back, colours reset again, the cursor shown. A crash signal sends a CAN
# first.
GIVE_BACK='\e[23;0t\e[0m\e[37;1H\r\n\e[?1049l\e[0m\e[?25h'
CRASH_GIVE_BACK='\x18\e[23;0t\e[0m\e[37;1H\r\n\e[?1049l\e[0m\e[?25h'

# ends_with SEQUENCE: the last thing the game sent the pane is SEQUENCE, in
# the notation of GIVE_BACK; after it come only plain words (the game's line
# on the game, the shell's "Terminated") and the shell's prompt, with the
# shell's bracketed-paste switch.
ends_with() {
  perl -0777 -e '
    my ($file, $want) = @ARGV;
    open(my $f, "<", $file) or exit 1;
    my $out = do { local $/; <$f> };
    $want =~ s/\\e/\e/g; $want =~ s/\\r/\r/g; $want =~ s/\\n/\n/g; $want =~ s/\\x18/\x18/g;
    my $at = rindex($out, $want);
    exit 1 if $at < 0;
    my $rest = substr($out, $at + length $want);
    $rest =~ s/\e\[\?2004[hl]//g;
    exit($rest =~ /[\e\x18]/ ? 1 : 0);' "$WORK/pane.out" "$1"
}

# The last bytes the pane got, readable, for failure messages.
pane_tail() { tail -c "${1:-160}" "$WORK/pane.out" | od -An -c | tr -s ' \n' ' '; }

# Whether process $1 is stopped (job control).
stopped() { [ "$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null)" = T ]; }

# expect_last_bytes WHAT SEQUENCE: waits for the pane's recording to end with
# SEQUENCE (see ends_with).
expect_last_bytes() {
  poll "$PATIENCE" ends_with "$2" ||
    fail "the game's last bytes after $1 are not $2; the pane got at the end: $(pane_tail)"
}

# The line a game prints when it ends, for grep -E; $1: how it ended ("quit",
# "won", "ended by SIGTERM", ...).
summary_pattern() { echo "^flipline: $1 in wave [1-7] of 7: [0-9]+ deaths?, level [0-9]+, [0-9:]+ played\$"; }

# shell_screen_back WHAT TEXT [OUTCOME]: after WHAT the pane is the shell's
# screen as it was: TEXT, written there before the game, is still there, the
# playfield is gone, no cell keeps a colour; and the game's line saying it
# ended by OUTCOME stands below TEXT (no such line without OUTCOME).
shell_screen_back() {
  local what=$1 text=$2 outcome=${3:-} pane at_text
  pane=$(joined_screen)
  at_text=$(grep -nF -- "$text" <<< "$pane" | head -1 | cut -d: -f1) || true
  [ -n "$at_text" ] || fail "after $what the text from before the game is gone: $text"
  ! grep -q '^=\{60\}$' <<< "$pane" || fail "after $what the ground line is still there"
  ! grep -q '级别' <<< "$pane" || fail "after $what the status rows are still there"
  ! coloured_cells || fail "after $what a cell keeps a colour or an attribute: $(coloured_screen | cat -v | grep -m1 '\^\[\[')"
  if [ -z "$outcome" ]; then
    ! grep -q 'flipline: .* in wave [1-7] of 7' <<< "$pane" || fail "a line on the game after $what"
    return 0
  fi
  summary_after "$text" "$outcome" <<< "$pane" ||
    fail "after $what no line saying '$outcome' below the text from before"
}

# summary_after TEXT OUTCOME [NEXT]: the joined pane on standard input holds
# TEXT and, further on, the game's line saying it ended by OUTCOME; with NEXT,
# that line comes on the line right after TEXT. A command line that fills its
# last row exactly is joined by tmux with the row after it, so the game's line
# may stand at the end of the command's joined line rather than at a line's
# start.
summary_after() {
  TEXT=$1 PATTERN=$(summary_pattern "$2") NEXT=${3:-} perl -0777 -ne '
    my $at = index($_, $ENV{TEXT});
    exit 1 if $at < 0;
    my $rest = substr($_, $at + length $ENV{TEXT});
    (my $line = $ENV{PATTERN}) =~ s/^\^//;
    $line =~ s/\$$//;
    my $between = $ENV{NEXT} ? qr/[^\n]*\n?/ : qr/[\s\S]*?/;
    exit($rest =~ /\A$between$line *(?:\n|\z)/ ? 0 : 1);'
}

# kept_games SEED OUTCOME: how many games of SEED that ended by OUTCOME (as
# the record writes it) the record holds.
kept_games() { awk -v s="$1" -v o="$2" '$2 == s && $3 == o' "$SCORES" 2>/dev/null | wc -l; }

# The values of a trace (--trace-file) by tick.
# trace_value FILE TICK NAME: NAME's value at TICK, or nothing.
trace_value() { whole_lines "$1" | grep "^tick=$2 " | tr ' ' '\n' | sed -n "s/^$3=//p"; }
# traced FILE AFTER NAME OP VALUE: prints the first tick after AFTER at which
# NAME OP VALUE (OP one of == != < <= > >=); fails if there is none yet.
# (awk reads to the end: the lines given it never meet a closed pipe.)
traced() {
  whole_lines "$1" | awk -v after="$2" -v name="$3" -v op="$4" -v want="$5" '
    found || !/^tick=/ { next }
    { split($1, t, "="); if (t[2] + 0 <= after + 0) next
      for (i = 2; i <= NF; i++) {
        split($i, kv, "=")
        if (kv[1] != name) continue
        v = kv[2] + 0
        if ((op == "==" && v == want) || (op == "!=" && v != want) || (op == "<" && v < want) ||
            (op == "<=" && v <= want) || (op == ">" && v > want) || (op == ">=" && v >= want)) {
          print t[2]; found = 1; next
        }
      } }
    END { exit !found }'
}

# The screen of a headless run (flipline --headless OPTIONS... --print
# screen) as this terminal shows it: glyphs it draws one column wide carry
# the blank that pads them; no blanks at the ends of the rows.
headless_screen() {
  "$BIN" --headless "$@" --print screen | tail -n +2 |
    perl -CSD -pe 's/([^\x00-\x7f\x{1100}-\x{115f}\x{2e80}-\x{a4cf}\x{ac00}-\x{d7a3}\x{f900}-\x{faff}\x{fe30}-\x{fe6f}\x{ff00}-\x{ff60}\x{ffe0}-\x{ffe6}])/$1 /g; s/ +$//'
}
# The playfield's rows of the pane, with no blanks at their ends.
pane_screen() { screen | head -37 | sed 's/ *$//'; }
shows_screen() { [ "$(pane_screen)" = "$(cat "$1")" ]; }

# expect_screen WHAT OPTIONS...: with the game standing still (frozen or
# paused), the pane comes to show exactly the screen of the headless run
# with OPTIONS, cell for cell.
expect_screen() {
  local what=$1
  shift
  headless_screen "$@" > "$WORK/headless.screen" || fail "no headless screen $what"
  poll "$PATIENCE" shows_screen "$WORK/headless.screen" && return 0
  pane_screen > "$WORK/terminal.screen"
  fail "the terminal is not the game's screen $what: $(diff "$WORK/headless.screen" "$WORK/terminal.screen" | head -12)"
}

# Games played with --record FILE and paused with Space: the recording then
# ends with "<tick> type space", and the headless run of the recording stops
# at that pause (its pause finds no further key), with the screen of it.
pause_recorded() { tail -n 1 "$1" 2>/dev/null | grep -q '^[0-9]* type space$'; }
# pause_and_expect_screen WHAT RECORDING [OPTIONS...]: pauses the game with
# Space and waits for the pane to show the game's own screen at the pause
# (OPTIONS: those the game was started with besides its seed, such as --set
# or --lang). PAUSED_AT is then the tick of the pause.
pause_and_expect_screen() {
  local what=$1 keys=$2
  shift 2
  tm send-keys -t main Space
  wait_for "the pause recorded ($what)" "$PATIENCE" pause_recorded "$keys"
  PAUSED_AT=$(tail -n 1 "$keys" | cut -d' ' -f1)
  expect_screen "at the pause ($what, tick $PAUSED_AT)" --keys "$keys" "$@"
}
# resume KEY RECORDING: ends the pause with KEY (a letter) and checks that the
# game read it in the tick of the pause: no tick went by while it stood
# paused.
key_recorded() { grep -q "^[0-9]* type $2\$" "$1" 2>/dev/null; }
resume() {
  tm send-keys -t main "$1"
  wait_for "the key that ends the pause recorded" "$PATIENCE" key_recorded "$2" "$1"
  local at
  at=$(sed -n "s/^\([0-9]*\) type $1\$/\1/p" "$2" | tail -n 1)
  [ "$at" = "$PAUSED_AT" ] || fail "the pause of tick $PAUSED_AT ended with a key read in tick $at: ticks went on while it stood paused"
}

# freeze_and_expect_screen WHAT TICK NAMES OPTIONS...: runs the game with
# OPTIONS (those of the headless runner: --seed, --set, --lang, and --keys
# FILE, which the terminal game replays) and --freeze-at TICK, tracing NAMES
# into $WORK/frozen.trace, and waits for the pane to show exactly the
# headless screen of that tick. The game stands still there until a key
# (unfreeze). FREEZE_ALSO: more options for the terminal game only.
FREEZE_ALSO=()
freeze_and_expect_screen() {
  local what=$1 tick=$2 names=$3 option game=()
  shift 3
  for option in "$@"; do
    [ "$option" = --keys ] && option=--replay
    game+=("$option")
  done
  rm -f "$WORK/frozen.trace"
  local before
  before=$(screen)
  run "$BIN $(printf '%q ' "${game[@]}" "${FREEZE_ALSO[@]}")--freeze-at $tick --trace $names --trace-file $WORK/frozen.trace"
  wait_for "tick $tick ($what)" "$PATIENCE" frozen_or_ended "$tick" "$before"
  ticks_past "$WORK/frozen.trace" "$tick" || fail "the game ended before tick $tick ($what)"
  expect_screen "at tick $tick ($what)" "$@" --ticks "$tick"
}
# frozen_or_ended TICK SCREEN: the game traced TICK, or it ended: the prompt
# is back on a screen that is no longer SCREEN, the one it was started from.
frozen_or_ended() { ticks_past "$WORK/frozen.trace" "$1" || { screen_is_not "$2" && prompt_shown; }; }
# A key ends the frozen game; the shell's prompt comes back.
unfreeze() {
  tm send-keys -t main x
  wait_for "the shell after the frozen game" "$PATIENCE" prompt_shown
}
