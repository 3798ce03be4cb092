# A virtual X server for kitty, shared by tests/e2e/kitty_keys_test.sh and
# scripts/screenshot.sh. The caller has WORK (a scratch folder) and
# wait_for DESCRIPTION SECONDS COMMAND..., sets KITTY_PID when it starts
# kitty, and calls stop_x when it ends.
XVFB_PID=""
KITTY_PID=""

# Ends kitty and the X server, whichever runs.
stop_x() {
  [ -n "$KITTY_PID" ] && kill "$KITTY_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  wait 2>/dev/null || true
}

# Starts Xvfb on the first free display from :90 on and exports DISPLAY.
start_xvfb() {
  local n display_num=""
  for n in $(seq 90 140); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { display_num=$n; break; }
  done
  if [ -z "$display_num" ]; then
    echo "no free X display between :90 and :140" >&2
    return 1
  fi
  export DISPLAY=":$display_num"
  Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp > "$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  wait_for "the X server" 30 test -e "/tmp/.X11-unix/X$display_num"
}
