#!/usr/bin/env bash
# End to end in a real X server: closing the main window ends sonicle2 with exit code 0; Exit
# (chosen with its access letter, Alt+E) ends it with 1 at once, also in the middle of a run.
#   exit_codes.sh path/to/sonicle2
set -uo pipefail
app=$1
support="$(cd "$(dirname "${BASH_SOURCE[0]}")/../support" && pwd)"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "SKIP: no Xvfb/xdotool"; exit 77; }
# shellcheck source=../support/xvfb-lib.sh
. "$support/xvfb-lib.sh"
start_xvfb || exit 1
unset QT_QPA_PLATFORM

# Runs the program, does "$@" to its window, and prints its exit code.
log=$(mktemp)
exit_code_after() {
  "$app" 2>"$log" &
  local pid=$!
  find_main_window
  "$@"
  local waited=0
  while kill -0 "$pid" 2>/dev/null && [ $waited -lt 100 ]; do sleep 0.1; waited=$((waited + 1)); done
  if kill -0 "$pid" 2>/dev/null; then kill "$pid"; echo "still running"; return; fi
  wait "$pid"
  echo $?
}

close_window() { python3 "$support/xclose.py" "$WIN"; }
choose_exit() { press_keys alt+e; }
exit_during_run() { press_keys alt+s; sleep 1; choose_exit; }

failed=0
check() {
  local want=$1; shift
  local got
  got=$(exit_code_after "$@")
  if [ "$got" = "$want" ]; then
    echo "ok: $* -> $got"
  else
    echo "FAIL: $* -> $got, want $want; the program said:"
    tail -n 20 "$log"
    failed=1
  fi
}
check 0 close_window
check 1 choose_exit
check 1 exit_during_run
rm -f "$log"
exit $failed
