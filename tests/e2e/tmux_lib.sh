# Helpers for the end-to-end tests that drive flipline in tmux. Sourced by
# the *_test.sh scripts with the binary as $1.
set -euo pipefail

BIN=$(readlink -f "$1")
export LANG=C.UTF-8 LC_ALL=C.UTF-8
WORK=$(mktemp -d /tmp/flipline-e2e.XXXXXX)
SOCKET="flipline-e2e-$$-0"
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
  wait_for "the shell's prompt" 10 prompt_shown
}

screen() { tm capture-pane -p -t main; }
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

# wait_for DESCRIPTION SECONDS COMMAND...: polls until the command succeeds.
wait_for() {
  local what=$1 seconds=$2
  shift 2
  local tries=$((seconds * 20))
  for ((i = 0; i < tries; i++)); do
    if "$@"; then return 0; fi
    sleep 0.05
  done
  fail "timed out waiting for $what"
}

# Types a command line into the shell.
run() { tm send-keys -t main -l "$*"; tm send-keys -t main Enter; }

# The last tick number in a trace file (0 before the first).
last_tick() { local t; t=$(grep '^tick=' "$1" 2>/dev/null | tail -1 | sed 's/^tick=\([0-9]*\).*/\1/'); echo "${t:-0}"; }
ticks_past() { [ "$(last_tick "$1")" -ge "$2" ]; }

ground_line_intact() { [ "$(row 20 | cut -c1-60)" = "$(printf '=%.0s' $(seq 60))" ]; }

# Runs the shell's command and waits for its prompt to come back.
run_and_wait() { run "$@"; wait_for "the prompt after: $*" 10 prompt_shown; }

# What the pane is sent from now on, byte for byte, goes to $WORK/pane.out.
record_pane() {
  tm pipe-pane -t main >/dev/null 2>&1 || true
  : > "$WORK/pane.out"
  tm pipe-pane -t main -o "cat >> $WORK/pane.out"
}
stop_recording_pane() { tm pipe-pane -t main; }

# The way out given back by the game on this terminal (tmux: no kitty
# keyboard, the cursor shown before): colours reset, the cursor below the
# playfield and shown. A crash signal sends a CAN first.
GIVE_BACK='\e[0m\e[37;1H\r\n\e[?25h'
CRASH_GIVE_BACK='\x18\e[0m\e[37;1H\r\n\e[?25h'

# ends_with SEQUENCE: the last thing the game sent the pane is SEQUENCE, in
# the notation of GIVE_BACK; after it come only the shell's words ("Terminated")
# and its prompt, with the shell's bracketed-paste switch.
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
  for ((i = 0; i < 100; i++)); do
    ends_with "$2" && return 0
    sleep 0.05
  done
  fail "the game's last bytes after $1 are not $2; the pane got at the end: $(pane_tail)"
}
