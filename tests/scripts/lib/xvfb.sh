# Sourced by the window tests. start_xvfb WIDTHxHEIGHT DIR starts a virtual X
# server on a display number it picks itself (-displayfd: no clash with
# another run, and the number is written only once clients can connect),
# waits up to 30 s for it (and up to 5 s more for a client to be served),
# and sets `display` and `xvfb` (its pid).
# -noreset: by default the server resets itself each time its last client
# leaves; the readiness probe and the tests' xdotool polls come and go while
# the program connects, and a connection that lands in a reset fails (SDL then
# falls back to its off-screen driver: "no display").
start_xvfb() {
  local size="$1" dir="$2" i
  : >"$dir/display.num"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$dir/display.num" >"$dir/xvfb.log" 2>&1 &
  xvfb=$!
  display=""
  for i in $(seq 300); do
    if [ -s "$dir/display.num" ]; then
      display=":$(tr -dc '0-9' <"$dir/display.num")"
      # The number comes before a client can always be served: SDL then
      # sometimes fails to open it and falls back to its off-screen driver.
      # Wait until a client gets the screen's size.
      if [ "$display" != ":" ]; then
        for i in $(seq 100); do
          DISPLAY="$display" xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
          sleep 0.05
        done
        return 0
      fi
    fi
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.1
  done
  echo "Xvfb did not start"; cat "$dir/xvfb.log"
  return 1
}
