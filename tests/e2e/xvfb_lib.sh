# A virtual X server for kitty, shared by tests/e2e/kitty_keys_test.sh and
# scripts/screenshot.sh. The caller has WORK (a scratch folder), XVFB_PID
# (killed by its cleanup) and wait_for DESCRIPTION SECONDS COMMAND...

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
  wait_for "the X server" 10 test -e "/tmp/.X11-unix/X$display_num"
}
