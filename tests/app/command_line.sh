#!/usr/bin/env bash
# sonicle2 before it opens a window: --help and --version print and exit 0 without a display;
# an option that neither it nor Qt takes, or a stray argument, is one line naming it and exit
# status 2; a display that cannot be opened, or a window system that cannot be loaded, is one
# line on stderr and exit status 1, never Qt's abort.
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
  # Nothing from outside reaches the terminal raw: no control character, no byte that is not
  # ASCII (the messages here are all ASCII).
  LC_ALL=C grep -q '[^ -~]' "$err" && problem="$problem; stderr holds raw bytes"
  if [ -z "$err_pattern" ]; then
    [ -s "$err" ] && problem="$problem; stderr not empty"
  else
    [ "$(wc -l <"$err")" -eq 1 ] && grep -qE "$err_pattern" "$err" ||
      problem="$problem; stderr is not one line matching /$err_pattern/"
  fi
  local shown
  printf -v shown '%q ' "$@"  # the test's own log escapes them too
  shown=${shown:0:120}
  if [ -n "$problem" ]; then
    echo "FAIL: $shown: $problem"
    sed 's/^/  stdout: /' "$out" | head -n 5
    sed 's/^/  stderr: /' "$err" | head -n 5 | cat -v
    failed=1
  else
    echo "ok: $shown"
  fi
}

runtime=$(mktemp -d)  # Qt's runtime folder, so that it has nothing to say about a missing one
trap 'rm -f "$out" "$err"; rm -rf "$runtime"' EXIT

expect 0 '^usage: sonicle2' '' -- -u DISPLAY "$app" --help
expect 0 '^usage: sonicle2' '' -- -u DISPLAY "$app" -h
expect 0 '^sonicle2 [0-9]+\.[0-9]+' '' -- -u DISPLAY "$app" --version
# What is plainly not an option is refused before any display is needed; an unknown option only
# once Qt has taken its own (-platform, -style, -reverse, ...) out of the command line. A stray
# argument or an unknown option wins over --help, as a mistyped command line is not a request.
unknown='^sonicle2: unknown option'
stray='^sonicle2: unexpected argument'
offscreen=(XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=offscreen)
expect 2 '' "$stray 'run\.csv' \(see --help\)\$" -- -u DISPLAY "$app" run.csv
expect 2 '' "$stray '--help' \(see --help\)\$" -- -u DISPLAY "$app" -- --help
expect 2 '' "$stray '-' \(see --help\)\$" -- -u DISPLAY "$app" --version -
expect 2 '' "$unknown '--start-maximised' \(see --help\)\$" -- "${offscreen[@]}" "$app" \
  --start-maximised --help
expect 2 '' "$unknown '-x' \(see --help\)\$" -- "${offscreen[@]}" "$app" -reverse -x
expect 2 '' "$unknown '-hv' \(see --help\)\$" -- "${offscreen[@]}" "$app" -hv
expect 2 '' "^sonicle2: unexpected value in '--help=all' \(see --help\)\$" -- "${offscreen[@]}" \
  "$app" --help=all
expect 2 '' "$unknown '--x\\\\x1b\\[2J' \(see --help\)\$" -- "${offscreen[@]}" "$app" $'--x\e[2J'
expect 2 '' "$stray 'fusion' \(see --help\)\$" -- "${offscreen[@]}" "$app" -style=fusion fusion
# A set-up that cannot be read is refused before any display is needed, or, beside Qt's own
# options, once Qt has taken them; what it holds is shown escaped.
expect 2 '' '^sonicle2: --setup: source takes -0\.6 to 0\.6 in steps of 0\.1, not "0\.33" \(the nearest is 0\.3\)$' \
  -- -u DISPLAY "$app" --setup 'source=0.33'
expect 2 '' '^sonicle2: --setup: option takes approaching, receding or both, not "\\x1B\[31m"$' \
  -- -u DISPLAY "$app" --setup $'option=\e[31m'
expect 2 '' '^sonicle2: --setup: v takes 1, not "2"$' -- "${offscreen[@]}" "$app" -reverse --setup v=2
expect 2 '' '^sonicle2: --setup given more than once$' -- -u DISPLAY "$app" --setup v=1 --setup v=1
# Qt's own options are Qt's, also beside --help and --version.
expect 0 '^usage: sonicle2' '' -- -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$runtime" "$app" \
  -platform offscreen --help
expect 0 '^sonicle2 [0-9]+\.[0-9]+' '' -- "${offscreen[@]}" "$app" -reverse -style fusion --version
expect 1 '' '^sonicle2: cannot open display: DISPLAY is not set$' -- -u DISPLAY -u QT_QPA_PLATFORM \
  -u WAYLAND_DISPLAY "$app"
expect 1 '' "^sonicle2: cannot open display ':55'$" -- -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY \
  DISPLAY=:55 "$app"
expect 1 '' "^sonicle2: cannot start the window system 'nonesuch'$" -- QT_QPA_PLATFORM=nonesuch "$app"
# What the variables hold is shown as the trace tool shows arguments: control characters and
# bytes that are not UTF-8 escaped, no more than 40 characters and an ellipsis.
expect 1 '' "^sonicle2: cannot open display '\\\\x1b\\]0;pwned\\\\x07:5'$" -- -u QT_QPA_PLATFORM \
  -u WAYLAND_DISPLAY DISPLAY=$'\e]0;pwned\a:5' "$app"
expect 1 '' "^sonicle2: cannot start the window system 'x\\\\xff\\\\x1b\\[31m'$" -- \
  QT_QPA_PLATFORM=$'x\xff\e[31m' "$app"
expect 1 '' "^sonicle2: cannot open display ':$(printf '9%.0s' {1..39})'\\.\\.\\.$" -- -u QT_QPA_PLATFORM \
  -u WAYLAND_DISPLAY DISPLAY=":$(printf '9%.0s' {1..299})" "$app"

# Qt's own messages, once the window system is up, with a control character from the
# environment in them: escaped too (here Qt's warning about the runtime folder's permissions).
mkdir -m 755 "$runtime/"$'rt\e[31m'
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$runtime/"$'rt\e[31m' timeout 3 "$app" >/dev/null 2>"$err"
if grep -qF 'rt\x1b[31m' "$err" && ! LC_ALL=C grep -q '[^ -~]' "$err"; then
  echo "ok: Qt's messages escaped"
else
  echo "FAIL: Qt's message about the runtime folder: $(head -c 300 "$err" | cat -v)"
  failed=1
fi

# Standard descriptors closed at the start get /dev/null, so that no file the program opens
# takes their place; and a write over the file size limit fails rather than killing the program
# (SIGXFSZ ignored: bit 25 of the mask).
QT_QPA_PLATFORM=offscreen "$app" <&- >&- 2>&- &
pid=$!
for _ in $(seq 100); do [ -e "/proc/$pid/fd/2" ] && break; sleep 0.05; done
sleep 0.5
for fd in 0 1 2; do
  target=$(readlink "/proc/$pid/fd/$fd")
  if [ "$target" = /dev/null ]; then echo "ok: descriptor $fd closed at start is /dev/null"
  else echo "FAIL: descriptor $fd closed at start is '$target'"; failed=1; fi
done
ignored=$(sed -n 's/^SigIgn:[[:space:]]*//p' "/proc/$pid/status")
if (( (16#$ignored >> 24) & 1 )); then echo "ok: SIGXFSZ ignored"
else echo "FAIL: SIGXFSZ not ignored (SigIgn $ignored)"; failed=1; fi
kill "$pid"
wait "$pid" 2>/dev/null
exit $failed
