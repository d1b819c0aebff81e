#!/usr/bin/env bash
# sonicle2-trace as a command: bad invocations give exit status 2, exactly one line on stderr
# and nothing on stdout; a failed write ends it at once with status 1 and one line (a full disk,
# the file size limit, closed standard output), as does running out of memory; a reader that
# stops reading ends it quietly; memory stays bounded however long the session; a sound file is
# whole or not there, whatever happens; good invocations give JSON Lines and status 0.
#   trace_cli.sh path/to/sonicle2-trace [sanitized]
# "sanitized" marks an AddressSanitizer build, which reserves terabytes of address space: the
# memory bound is then not checked.
set -uo pipefail
export LC_ALL=C  # bytes, not characters, in the checks below
trace=$1
sanitized=${2:-}
support="$(cd "$(dirname "${BASH_SOURCE[0]}")/../support" && pwd)"
failed=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=$work/out err=$work/err

fail() {
  echo "FAIL: $*"
  failed=1
}

# refused ARG...: status 2, nothing on stdout, and one short line of printable ASCII on stderr.
# What the line says is pinned where it is made: trace_options_test.cpp (the options),
# tests/platform (why a file cannot be written). (Builtins only: a process can take tens of
# milliseconds to start.)
refused() {
  "$trace" "$@" >"$out" 2>"$err"
  local status=$? shown lines
  printf -v shown '%q ' "$@"
  shown=${shown:0:80}
  mapfile -t lines <"$err"
  if [ "$status" -ne 2 ] || [ "${#lines[@]}" -ne 1 ] || [ -s "$out" ]; then
    fail "$shown gave status $status, ${#lines[@]} stderr lines, $(wc -c <"$out") stdout bytes"
  elif [ "${#lines[0]}" -gt 200 ] || [[ ${lines[0]} =~ [^\ -~] ]]; then
    fail "$shown: the message is long or holds raw bytes: $(head -c 300 "$err" | cat -v)"
  fi
}

# Bad arguments, one invocation a line.
bad=(
  "--setup source=0.7"
  "--setup v=1 --source 1"
  "--source 7"
  "--source -7"
  "--source x"
  "--source"
  "--source 1 --source 1"
  "--receiver 1.5"
  "--frequency 19"
  "--frequency 41"
  "--option 3"
  "--option -1"
  "--answer maybe"
  "--answer"
  "--resumes -1"
  "--resumes abc"
  "--resumes 99999999999"
  "--frames --frames"
  "--sweep --frames"
  "--sweep --source 1"
  "--sweep --sweep"
  "--bogus"
  "-x"
  "source"
  "--source=1"
  "--frequency 030x"
  "--source --help"
  "--receiver -h"
  "--answer --frames"
  "--wavefronts visible"
  "--wavefronts all --source 1"
  "--frames --wavefronts"
  "--frames --wavefronts some"
  "--frames --wavefronts all --wavefronts all"
  "--sweep --wavefronts all"
  "--sound emitted"
  "--wav"
  "--wav --measure"
  "--wav run.wav --sound bogus"
  "--wav run.wav --sound emitted,,clicks"
  "--wav run.wav --sound clicks,clicks"
  "--wav run.wav --wav other.wav"
  "--measure --measure"
  "--sweep --measure"
  "--sweep --wav run.wav"
)
for row in "${bad[@]}"; do
  # shellcheck disable=SC2086
  refused $row
done
# The line itself: the program's name, then the message.
refused --source 7
[ "$(cat "$err")" = "sonicle2-trace: --source takes an integer from -6 to 6, not '7'" ] ||
  fail "--source 7 said: $(head -c 300 "$err")"
# Values a terminal must not get back raw or whole: control characters, bytes that are not UTF-8,
# a 120 kB argument.
refused --source $'1\n2'
refused --source $'\e[31m\x7f'
refused $'\xff\xfe'
refused --source "$(printf 'x%.0s' {1..120000})"

# A sound file that cannot be made is refused before the run, like a bad argument, and nothing is
# left behind. Root writes into a directory without write permission, but not into /sys.
sound=$work/sound
mkdir -p "$sound/folder" "$sound/read-only"
: >"$sound/plain"
mkfifo "$sound/pipe"
ln -s nothing "$sound/dangling"
chmod a-w "$sound/read-only"
if [ -w "$sound/read-only" ]; then
  read_only=/sys/run.wav
else
  read_only=$sound/read-only/run.wav
fi
entries() { (cd "$1" && find . | LC_ALL=C sort); }
before=$(entries "$sound")
# Why each is refused is ReplacingFile's concern (tests/platform); the whole line for one.
unwritable=(
  "$sound/missing/run.wav"
  "$sound/folder"
  "$sound/folder/"
  "$sound/plain/run.wav"
  "$sound/pipe"
  "$sound/dangling"
  "/proc/version"
  "$read_only"
  "/dev/stdout"
  "$out"
)
for path in "${unwritable[@]}"; do
  refused --source 5 --wav "$path"
done
refused --source 5 --wav "$sound/pipe"
[ "$(cat "$err")" = "sonicle2-trace: cannot write '$sound/pipe': not a regular file" ] ||
  fail "--wav onto a pipe said: $(head -c 300 "$err")"
[ "$(entries "$sound")" = "$before" ] || fail "an unwritable sound file left: $(entries "$sound")"
# Standard output a pipe: /dev/stdout is no file to replace.
"$trace" --source 5 --wav /dev/stdout 2>"$err" | cat >"$out"
status=${PIPESTATUS[0]}
if [ "$status" -ne 2 ] || [ -s "$out" ] ||
  [ "$(cat "$err")" != "sonicle2-trace: cannot write '/dev/stdout': not a regular file" ]; then
  fail "--wav /dev/stdout into a pipe gave status $status and: $(head -c 300 "$err")"
fi

# whole_wav FILE: a WAV file whose header gives the file's own size.
whole_wav() {
  local size riff data
  size=$(stat -c %s "$1") || return 1
  riff=$(od -An -tu4 -j4 -N4 "$1" | tr -d ' ')
  data=$(od -An -tu4 -j40 -N4 "$1" | tr -d ' ')
  [ "$(head -c 4 "$1")" = RIFF ] && [ $((riff + 8)) -eq "$size" ] && [ $((data + 44)) -eq "$size" ]
}

# Standard descriptors closed at the start: no file the tool makes takes their place. With
# standard output closed, the output cannot be written (status 1) and there is no sound file;
# with only standard input or standard error closed, the sound file is whole.
wav=$sound/folder/run.wav
for closed in 0 1 2 "0 1 2"; do
  rm -f "$wav"
  case $closed in
    0) "$trace" --source 5 --wav "$wav" <&- >"$out" 2>"$err" ;;
    1) "$trace" --source 5 --wav "$wav" >&- 2>"$err" ;;
    2) "$trace" --source 5 --wav "$wav" >"$out" 2>&- ;;
    *) "$trace" --source 5 --wav "$wav" <&- >&- 2>&- ;;
  esac
  status=$?
  case $closed in
    *1*)
      [ "$status" -eq 1 ] && [ ! -e "$wav" ] || fail "stdout closed ($closed) gave status $status"
      [ "$closed" != 1 ] ||
        [ "$(cat "$err")" = "sonicle2-trace: cannot write the output: Bad file descriptor; '$wav' not written" ] ||
        fail "stdout closed gave: $(head -c 300 "$err")"
      ;;
    *)
      [ "$status" -eq 0 ] && whole_wav "$wav" && tail -n 1 "$out" | grep -q '^{"event":"end",' ||
        fail "descriptor $closed closed gave status $status, sound $(stat -c %s "$wav" 2>&1)"
      ;;
  esac
  [ -z "$(find "$sound/folder" -name '.run.wav.*')" ] || fail "descriptor $closed closed left a temporary file"
done
rm -f "$wav"

# Once the run is under way, a failure leaves neither the sound file nor its temporary file:
# standard output full, its reader gone, the sound file over the file size limit (SIGXFSZ
# ignored, so that the write fails with EFBIG), the tool ended by SIGTERM or SIGHUP.
timeout 20 "$trace" --resumes 1000 --wav "$wav" >/dev/full 2>"$err"
status=$?
if [ "$status" -ne 1 ] || [ "$(wc -l <"$err")" -ne 1 ] ||
  ! grep -q "^sonicle2-trace: cannot write the output: No space left on device; '.*' not written$" "$err"; then
  fail "--wav with stdout full gave status $status and: $(head -c 300 "$err")"
fi
timeout 20 "$trace" --frames --resumes 1000000 --wav "$wav" 2>"$err" | head -c 100 >/dev/null
status=${PIPESTATUS[0]}
if [ "$status" -ne 1 ] || ! grep -q "cannot write the output: Broken pipe; '.*' not written$" "$err"; then
  fail "--wav | head -c 100 gave status $status and: $(head -c 300 "$err")"
fi
# Over the file size limit (ulimit -f, in KiB), the sound file or standard output: SIGXFSZ would
# kill the tool without a word; the tool ignores it, so that the write fails with EFBIG.
over_limit=(
  "--source 5 --wav $wav | cannot write '$wav': File too large"
  "--resumes 3 --wav $wav | cannot write '$wav': File too large"
  "--frames --resumes 1000 | cannot write the output: File too large"
  "--frames --resumes 1000 --wav $wav | cannot write '$wav': File too large"
)
for row in "${over_limit[@]}"; do
  # shellcheck disable=SC2086
  (ulimit -f 1000 && exec timeout 20 "$trace" ${row%% | *}) >"$out" 2>"$err"
  status=$?
  if [ "$status" -ne 1 ] || [ "$(cat "$err")" != "sonicle2-trace: ${row#* | }" ]; then
    fail "${row%% | *} over the file size limit gave status $status and: $(head -c 300 "$err")"
  fi
done
# The signals that end a program, but those that cannot be caught (env --default-signal: a
# background job would start with SIGINT and SIGQUIT ignored).
for signal in INT TERM HUP QUIT USR1 USR2 ALRM VTALRM PROF XCPU ABRT RTMIN RTMAX; do
  env --default-signal "$trace" --frames --resumes 1000000 --wav "$wav" >/dev/null 2>"$err" &
  pid=$!
  for _ in $(seq 500); do
    compgen -G "$sound/folder/.run.wav.*" >/dev/null && break
    sleep 0.01
  done
  compgen -G "$sound/folder/.run.wav.*" >/dev/null || fail "no temporary file while writing $wav"
  kill -"$signal" "$pid"
  { wait "$pid"; } 2>/dev/null
  status=$?
  [ "$status" -gt 128 ] || fail "SIG$signal gave status $status"
done
[ -z "$(ls -A "$sound/folder")" ] || fail "a failed run left: $(ls -A "$sound/folder")"

# A failed write ends the tool at that write, with status 1 and one line: --resumes 1000000
# would go on for days, the timeout (status 124) allows 20 seconds. Arguments, then where
# stdout goes: full (/dev/full) or closed.
write_failures=(
  "--help full" "--help closed"
  "--sweep full" "--sweep closed"
  "--sweep --resumes 1000000 full" "--sweep --resumes 1000000 closed"
  "--frames --resumes 1000000 full" "--frames --resumes 1000000 closed"
)
for row in "${write_failures[@]}"; do
  args=${row% *}
  # shellcheck disable=SC2086
  case ${row##* } in
    full) timeout 20 "$trace" $args >/dev/full 2>"$err" ;;
    closed) timeout 20 "$trace" $args >&- 2>"$err" ;;
  esac
  status=$?
  if [ "$status" -ne 1 ] || [ "$(wc -l <"$err")" -ne 1 ] ||
    ! grep -q '^sonicle2-trace: cannot write the output: ' "$err"; then
    fail "$row gave status $status and: $(head -c 300 "$err")"
  fi
done

# A reader that has all it wants (| head) ends the tool at once and quietly, with status 0.
# (head -c: a sweep line of a million resumes is a hundred megabytes long.)
for args in "--help" "--sweep --resumes 1000000" "--frames --resumes 1000000"; do
  # shellcheck disable=SC2086
  timeout 20 "$trace" $args 2>"$err" | head -c 100 >/dev/null
  status=${PIPESTATUS[0]}
  if [ "$status" -ne 0 ] || [ -s "$err" ]; then
    fail "$args | head -c 100 gave status $status and: $(head -c 300 "$err")"
  fi
done

# Constant memory: a session of a million resumes runs in 64 MB of address space (the tool
# needs about 6 MB) until the timeout ends it after 3 seconds (status 124). A version that kept
# its events would run out within a second and stop with status 1. (A frame held whole grows
# too slowly to show here: trace_tests checks that a long frame goes out in pieces.)
if [ -z "$sanitized" ]; then
  bounded=("--frames --resumes 1000000" "--frames --wavefronts visible --resumes 1000000"
    "--sweep --resumes 1000000" "--measure --resumes 1000000")
  pids=()
  for i in "${!bounded[@]}"; do
    # shellcheck disable=SC2086
    (ulimit -v 65536 && exec timeout 3 "$trace" ${bounded[i]} >/dev/null 2>"$work/bounded$i") &
    pids+=($!)
  done
  for i in "${!bounded[@]}"; do
    wait "${pids[i]}"
    status=$?
    if [ "$status" -ne 124 ] || [ -s "$work/bounded$i" ]; then
      fail "${bounded[i]} in 64 MB gave status $status and: $(head -c 300 "$work/bounded$i")"
    fi
  done
fi

# Just enough memory to start, or not even that: whatever the limit, the tool runs, or says "out
# of memory" with status 1 and leaves no file, or (below what it takes to start at all) the
# loader gives up with 127. With only just enough to start, the C++ library has no memory of its own for
# throwing std::bad_alloc, and the tool must not end in std::terminate.
if [ -z "$sanitized" ]; then
  for limit in $(seq 4800 20 7200); do
    (ulimit -v "$limit" && exec "$trace" --source 5 --measure --wav "$wav") >"$out" 2>"$err"
    status=$?
    case $status in
      0) whole_wav "$wav" && [ ! -s "$err" ] || fail "in $limit KiB: status 0 but no whole sound file" ;;
      1) grep -qx "sonicle2-trace: out of memory\(; '.*' not written\)\?" "$err" && [ ! -e "$wav" ] ||
           fail "in $limit KiB: status 1 and $(head -c 300 "$err")" ;;
      127) ;;  # the loader's, before the tool starts
      *) fail "in $limit KiB: status $status and $(head -c 300 "$err")" ;;
    esac
    [ -z "$(find "$sound/folder" -name '.run.wav.*')" ] || fail "in $limit KiB: a temporary file left"
    rm -f "$wav"
  done
fi

# A full disk (a small file system of the test's own, where one can be made): the sound file that
# does not fit is told, and neither it nor its temporary file is left.
small=$work/small
mkdir "$small"
# shellcheck disable=SC2016 # expanded by the shell in the small file system, not by this one
"$support/small_disk.sh" 64k "$small" sh -c '"$1" --source 5 --wav "$2/run.wav" >/dev/null 2>"$3"
  echo "status $?"; ls -A "$2"' sh "$trace" "$small" "$err" >"$out" 2>&1
case $? in
  77) echo "SKIP: a full disk: $(cat "$out")" ;;
  0) [ "$(cat "$out")" = "status 1" ] &&
       [ "$(cat "$err")" = "sonicle2-trace: cannot write '$small/run.wav': No space left on device" ] ||
       fail "--wav onto a full disk: $(head -c 300 "$out") and $(head -c 300 "$err")" ;;
  *) fail "--wav onto a full disk: $(head -c 300 "$out")" ;;
esac

if ! { "$trace" --help >"$out" 2>"$err" && grep -q "^usage: sonicle2-trace" "$out" &&
  [ ! -s "$err" ]; }; then
  fail "--help"
fi

if ! { "$trace" --source 5 --option 0 >"$out" 2>"$err" &&
  head -n 1 "$out" | grep -q '^{"event":"start","option":0,"sourceStartX":5,"receiverStartX":595,' &&
  tail -n 1 "$out" | grep -q '^{"event":"end","tick":1182,'; }; then
  fail "a run of source 5 approaching"
fi

if ! { "$trace" --source 5 --option 0 --frames --wavefronts visible >"$out" 2>"$err" &&
  sed -n 2p "$out" | grep -q '"emittedCount":0,"markerRow":2,"wavefronts":\[\[0,5,0\]\]}$' &&
  [ "$(grep -c '"event":"frame"' "$out")" -eq 1183 ]; }; then
  fail "a run of source 5 approaching, visible wavefronts"
fi

# With --wav the JSON Lines are those of the run without it, and the file is a WAV.
"$trace" --source 5 --receiver 2 --option 1 --resumes 1 >"$work/plain"
if ! { "$trace" --source 5 --receiver 2 --option 1 --resumes 1 --wav "$wav" >"$out" 2>"$err" &&
  cmp -s "$out" "$work/plain" && [ ! -s "$err" ] &&
  [ "$(head -c 4 "$wav")" = RIFF ] && [ -z "$(find "$sound/folder" -name '.run.wav.*')" ]; }; then
  fail "a run with --wav"
fi

# A set-up, or a page link with one, gives the run of the same sliders and option, line for line.
"$trace" --source 4 --receiver -2 --frequency 30 --option 1 --frames --measure >"$work/plain"
for setup in 'v=1&option=receding&source=0.4&receiver=-0.2&frequency=1.33' \
  'file:///tmp/sonicle2.html#frequency=1.33&source=0.4&receiver=-0.2&option=receding&graph=1'; do
  if ! { "$trace" --setup "$setup" --frames --measure >"$out" 2>"$err" &&
    cmp -s "$out" "$work/plain" && [ ! -s "$err" ]; }; then
    fail "a run from the set-up $setup"
  fi
done

[ $failed -eq 0 ] && echo "sonicle2-trace: bad invocations refused, write failures reported, good ones answered"
exit $failed
