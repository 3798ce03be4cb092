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
