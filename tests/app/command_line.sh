#!/usr/bin/env bash
# sonicle2 before it opens a window: --help and --version print and exit 0 without a display;
# a display that cannot be opened, or a window system that cannot be loaded, is one line on
# stderr and exit status 1, never Qt's abort.
#   command_line.sh path/to/sonicle2
set -uo pipefail
app=$1
failed=0
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

# expect STATUS STDOUT-PATTERN STDERR-PATTERN -- ENV... PROGRAM ARGS...: the status, stdout
# matching the first pattern (empty: nothing on stdout), stderr one line matching the second
# (empty: nothing on stderr).
expect() {
  local want=$1 out_pattern=$2 err_pattern=$3
  shift 4
  timeout 20 env "$@" >"$out" 2>"$err" </dev/null
  local status=$?
  local problem=""
  [ "$status" -eq "$want" ] || problem="status $status, want $want"
  if [ -z "$out_pattern" ]; then
    [ -s "$out" ] && problem="$problem; stdout not empty"
  else
    grep -qE "$out_pattern" "$out" || problem="$problem; stdout lacks /$out_pattern/"
  fi
  if [ -z "$err_pattern" ]; then
    [ -s "$err" ] && problem="$problem; stderr not empty"
  else
    [ "$(wc -l <"$err")" -eq 1 ] && grep -qE "$err_pattern" "$err" ||
      problem="$problem; stderr is not one line matching /$err_pattern/"
  fi
  if [ -n "$problem" ]; then
    echo "FAIL: $*: $problem"
    sed 's/^/  stdout: /' "$out" | head -n 5
    sed 's/^/  stderr: /' "$err" | head -n 5
    failed=1
  else
    echo "ok: $*"
  fi
}

expect 0 '^usage: sonicle2' '' -- -u DISPLAY "$app" --help
expect 0 '^usage: sonicle2' '' -- -u DISPLAY "$app" --start-maximised --help
expect 0 '^sonicle2 [0-9]+\.[0-9]+' '' -- -u DISPLAY "$app" --version
expect 1 '' '^sonicle2: cannot open display: DISPLAY is not set$' -- -u DISPLAY -u QT_QPA_PLATFORM \
  -u WAYLAND_DISPLAY "$app"
expect 1 '' '^sonicle2: cannot open display :55$' -- -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY \
  DISPLAY=:55 "$app"
expect 1 '' "^sonicle2: cannot start the window system 'nonesuch'$" -- QT_QPA_PLATFORM=nonesuch "$app"
exit $failed
