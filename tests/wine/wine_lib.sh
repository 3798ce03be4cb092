# What the tests of the console game under wine share; each test sets WORK
# and PATIENCE and gives its own fail().

# poll SECONDS COMMAND...: true once the command is, within the time.
poll() {
  local tries=$(($1 * 10)) i
  shift
  for ((i = 0; i < tries; i++)); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  return 1
}
# wait_for WHAT COMMAND...: fails the test when the command is not true
# within PATIENCE seconds.
wait_for() {
  local what=$1
  shift
  poll "$PATIENCE" "$@" || fail "timed out waiting for $what"
}
# A Linux path as wine's Z: drive names it.
win() { printf 'Z:%s' "${1//\//\\}"; }
# The last tick in the game's trace (WORK/trace.txt), 0 before the first.
last_tick() {
  local t
  t=$(grep '^tick=' "$WORK/trace.txt" 2>/dev/null | tail -1 | sed 's/^tick=\([0-9]*\).*/\1/')
  echo "${t:-0}"
}
ticks_past() { [ "$(last_tick)" -ge "$1" ]; }
# The trace has its first line: the console is the game's, and a game played
# from the keyboard stands at its start page until a key.
trace_started() { [ -s "$WORK/trace.txt" ]; }
