#!/usr/bin/env bash
# The wine prefix of the build tree (WINEPREFIX), made where there is none,
# and a wine server kept running on it for the tests that follow (wine.stop
# ends it).
#
# A server left on the prefix by an earlier run may be on its way out (ended
# by that run's wine.stop, or timed out): a wineboot that reaches it fails at
# once. So a failed wineboot waits for that server to end (wineserver -w
# returns when no server runs on the prefix) and tries again. Everything
# wine and wineboot say goes to a log that is printed, so that a failure
# tells why; neither they nor the servers they leave running keep this
# script's output open (ctest would wait for them to the time limit).
#
# Usage: prefix.sh WINESERVER WINE...   (WINE: how this build runs wine)
set -u
if [ $# -lt 2 ]; then
  echo "usage: $0 WINESERVER WINE..." >&2
  exit 2
fi
WINESERVER=$1
shift
LOG=$(mktemp "${TMPDIR:-/tmp}/flipline-wineprefix.XXXXXX")
trap 'rm -f "$LOG"' EXIT
TRIES=3
# How long an ending server may take to go: far more than it ever does.
SERVER_PATIENCE=120

say() { echo "prefix.sh: $*"; }
show_log() {
  sed 's/^/  | /' "$LOG"
  : > "$LOG"
}

say "WINEPREFIX=${WINEPREFIX:-(unset)}"
for ((try = 1; try <= TRIES; try++)); do
  # A server that runs already serves as well: -p then fails, and only
  # wineboot's status counts. Without a prefix it fails too; the second -p
  # below keeps the server wineboot started.
  say "try $try: $WINESERVER -p; $* wineboot -i"
  "$WINESERVER" -p < /dev/null >> "$LOG" 2>&1
  "$@" wineboot -i < /dev/null >> "$LOG" 2>&1
  status=$?
  show_log
  if [ "$status" = 0 ]; then
    "$WINESERVER" -p < /dev/null >> "$LOG" 2>&1
    show_log
    say "the prefix is ready"
    exit 0
  fi
  say "wineboot failed with status $status; waiting for a wine server on the prefix to end"
  timeout "$SERVER_PATIENCE" "$WINESERVER" -w < /dev/null >> "$LOG" 2>&1
  wait_status=$?
  show_log
  if [ "$wait_status" = 124 ]; then
    say "a wine server still runs on the prefix after $SERVER_PATIENCE s and wineboot cannot use it"
    exit 1
  fi
done
say "wineboot failed $TRIES times"
exit 1
