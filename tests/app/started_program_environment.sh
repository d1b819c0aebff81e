#!/usr/bin/env bash
# In a real X server: the browser that the Contents window's address starts gets the user's
# environment as it was, not the variables that fix this program's own pixel sizes; and the
# program's windows keep their sizes and pixels whatever scale the user's variables ask for.
#   started_program_environment.sh path/to/sonicle2
set -uo pipefail
app=$1
support="$(cd "$(dirname "${BASH_SOURCE[0]}")/../support" && pwd)"
for tool in Xvfb xdotool import compare; do
  command -v "$tool" >/dev/null || { echo "SKIP: no $tool"; exit 77; }
done
# shellcheck source=../support/xvfb-lib.sh
. "$support/xvfb-lib.sh"
start_xvfb || exit 1
unset QT_QPA_PLATFORM
work=$(mktemp -d)
trap 'kill $XVFB_PID 2>/dev/null; rm -rf "$work"' EXIT

# A stand-in browser, first on the PATH: it writes down the environment it was started with.
mkdir "$work/bin"
printf '#!/bin/sh\nenv >"%s/browser.env.part" && mv "%s/browser.env.part" "%s/browser.env"\n' \
  "$work" "$work" "$work" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"

fixed=(QT_ENABLE_HIGHDPI_SCALING QT_FONT_DPI QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS
  QT_AUTO_SCREEN_SCALE_FACTOR)
unset_fixed=()
for name in "${fixed[@]}"; do unset_fixed+=(-u "$name"); done

failed=0
fail() { echo "FAIL: $*"; failed=1; }

# Runs the program with the variables given (after env's own options), opens Help > Contents,
# takes the Contents window's picture into NAME.png and clicks its address; the browser's
# environment lands in NAME.env.
open_address() {
  local name=$1
  shift
  rm -f "$work/browser.env"
  env "${unset_fixed[@]}" PATH="$work/bin:$PATH" "$@" "$app" 2>"$work/$name.log" &
  local pid=$!
  find_main_window
  local main_width
  main_width=$(xdotool getwindowgeometry --shell "$WIN" | sed -n 's/^WIDTH=//p')
  [ "$main_width" = 794 ] || fail "$name: the main window is $main_width pixels wide, not 794"
  press_keys alt+h c
  local dialog g x y
  dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^Doppler effect - contents$' |
    head -n 1)
  if [ -z "$dialog" ]; then
    fail "$name: no Contents window"
  else
    sleep 0.5
    import -window "$dialog" -depth 8 "$work/$name.png"
    g=$(xdotool getwindowgeometry --shell "$dialog")
    x=$(echo "$g" | sed -n 's/^X=//p')
    y=$(echo "$g" | sed -n 's/^Y=//p')
    xdotool mousemove $((x + 20)) $((y + 301)) click 1
    for _ in $(seq 100); do [ -e "$work/browser.env" ] && break; sleep 0.05; done
    if [ -e "$work/browser.env" ]; then
      mv "$work/browser.env" "$work/$name.env"
    else
      fail "$name: the address started no browser"
    fi
  fi
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}

open_address plain
open_address scaled QT_SCALE_FACTOR=2 QT_FONT_DPI=144 QT_ENABLE_HIGHDPI_SCALING=1 \
  QT_SCREEN_SCALE_FACTORS="screen=1.5"

# The browser gets exactly what the user had: these variables set as they were, or not at all.
if [ -e "$work/plain.env" ]; then
  for name in "${fixed[@]}"; do
    ! grep -q "^$name=" "$work/plain.env" || fail "the browser got $(grep "^$name=" "$work/plain.env")"
  done
fi
if [ -e "$work/scaled.env" ]; then
  for want in QT_SCALE_FACTOR=2 QT_FONT_DPI=144 QT_ENABLE_HIGHDPI_SCALING=1 \
    QT_SCREEN_SCALE_FACTORS=screen=1.5; do
    grep -qx "$want" "$work/scaled.env" || fail "the browser lacks $want"
  done
  ! grep -q "^QT_AUTO_SCREEN_SCALE_FACTOR=" "$work/scaled.env" ||
    fail "the browser got QT_AUTO_SCREEN_SCALE_FACTOR, which the user had not set"
fi
# The program itself drew its Contents window (opened after the variables went back) at its own
# fixed sizes either way.
if [ -e "$work/plain.png" ] && [ -e "$work/scaled.png" ]; then
  differing=$(compare -metric AE "$work/plain.png" "$work/scaled.png" null: 2>&1)
  [ "$differing" = 0 ] || fail "the Contents window differs in $differing pixels under the user's scale"
fi
[ $failed = 0 ] && echo "ok: the browser got the user's environment; the windows kept their pixels"
exit $failed
