#!/usr/bin/env bash
# prefix.sh against a stand-in wine and wineserver that act out what the
# real ones do, so that each case happens every time:
# - a server of an earlier run on its way out: wineboot fails until it has
#   gone (its wineserver -w returns then), and the prefix is made after;
# - a wineboot that fails for good: the test fails, and shows what wine said;
# - a prefix made at the first try, its output shown as well.
# No process is started in the background and none is ended.
#
# Usage: prefix_test.sh prefix.sh
set -uo pipefail
SCRIPT=$(readlink -f "$1")
WORK=$(mktemp -d /tmp/flipline-prefix.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The stand-ins keep their state in files of STATE: "ending" while the old
# server is on its way out, "broken" when wineboot always fails.
mkdir "$WORK/bin"
cat > "$WORK/bin/wineserver" << 'EOF'
#!/bin/sh
echo "wineserver $*" >> "$STATE/calls"
case $1 in
  -p) [ -e "$STATE/ending" ] && exit 2; exit 0 ;;
  -w) rm -f "$STATE/ending"; exit 0 ;;
esac
exit 1
EOF
cat > "$WORK/bin/wine" << 'EOF'
#!/bin/sh
echo "wine $*" >> "$STATE/calls"
if [ -e "$STATE/broken" ]; then echo "wine: could not load kernel32.dll, status c0000135"; exit 1; fi
if [ -e "$STATE/ending" ]; then echo "wine client error:0: write: Bad file descriptor"; exit 1; fi
echo "wine: configuration in '$WINEPREFIX' has been updated."
exit 0
EOF
chmod +x "$WORK/bin/wineserver" "$WORK/bin/wine"

# case: the files in STATE before, the status wanted, a line the output must
# hold, the wineserver calls wanted in order (as one line).
run_case() {
  local name=$1 files=$2 want_status=$3 want_line=$4 want_calls=$5 before=$failures
  export STATE="$WORK/$name"
  mkdir "$STATE"
  for f in $files; do touch "$STATE/$f"; done
  WINEPREFIX="$WORK/prefix-$name" bash "$SCRIPT" "$WORK/bin/wineserver" "$WORK/bin/wine" > "$STATE/out" 2>&1
  local status=$?
  [ "$status" = "$want_status" ] || fail "$name: status $status, not $want_status: $(cat "$STATE/out")"
  grep -qF -- "$want_line" "$STATE/out" || fail "$name: no '$want_line' in the output: $(cat "$STATE/out")"
  local calls
  calls=$(grep '^wineserver' "$STATE/calls" | tr '\n' ';')
  [ "$calls" = "$want_calls" ] || fail "$name: wineserver called as '$calls', not '$want_calls'"
  if [ "$failures" = "$before" ]; then echo "ok: $name"; fi
}

run_case fresh "" 0 "has been updated" "wineserver -p;wineserver -p;"
run_case old_server_ending "ending" 0 "write: Bad file descriptor" \
  "wineserver -p;wineserver -w;wineserver -p;wineserver -p;"
run_case broken "broken" 1 "could not load kernel32.dll" \
  "wineserver -p;wineserver -w;wineserver -p;wineserver -w;wineserver -p;wineserver -w;"
[ "$failures" = 0 ]
