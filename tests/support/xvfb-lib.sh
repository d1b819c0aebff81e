# shellcheck shell=bash
# Helpers for driving sonicle2 in a real X server (Xvfb) with xdotool; sourced by the screenshot
# script and the end-to-end tests.

# Starts Xvfb on a free display and exports DISPLAY; stops it when the shell exits.
start_xvfb() {
  local n
  for n in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    export DISPLAY=":$n"
    trap 'kill $XVFB_PID 2>/dev/null || true' EXIT
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && return 0; xdotool getmouselocation >/dev/null 2>&1 && return 0; sleep 0.1; done
    echo "Xvfb did not start on :$n" >&2
    return 1
  done
  echo "no free X display" >&2
  return 1
}

# Waits for the main window and sets WIN, WIN_X, WIN_Y and MENU_H (the menu bar's height: the
# window is the 552-pixel-high client area plus the bar).
find_main_window() {
  local g
  WIN=$(xdotool search --sync --onlyvisible --name '^Doppler effect$' | head -n 1)
  g=$(xdotool getwindowgeometry --shell "$WIN")
  WIN_X=$(echo "$g" | sed -n 's/^X=//p')
  WIN_Y=$(echo "$g" | sed -n 's/^Y=//p')
  MENU_H=$(( $(echo "$g" | sed -n 's/^HEIGHT=//p') - 552 ))
}

# Types keys into the main window. Without a window manager nothing activates the window, so a
# click on the scene (which answers no click) does it first.
press_keys() {
  xdotool mousemove $((WIN_X + 300)) $((WIN_Y + MENU_H + 350)) click 1
  sleep 0.3
  xdotool key "$@"
}

# Clicks at (x, y) of the client area, COUNT times, slowly enough not to make double clicks.
click_client() {
  local x=$1 y=$2 count=${3:-1} _
  for _ in $(seq "$count"); do
    xdotool mousemove $((WIN_X + x)) $((WIN_Y + MENU_H + y)) click 1
    sleep 0.3
  done
}
