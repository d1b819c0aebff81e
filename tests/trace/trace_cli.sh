#!/usr/bin/env bash
# sonicle2-trace as a command: every bad invocation gives exit status 2, exactly one line on
# stderr and nothing on stdout; good ones give JSON Lines and status 0.
#   trace_cli.sh path/to/sonicle2-trace
set -uo pipefail
trace=$1
failed=0
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

bad=(
  "--source 7" "--source -7" "--source x" "--source" "--source 1 --source 1"
  "--receiver 1.5" "--frequency 19" "--frequency 41" "--option 3" "--option -1"
  "--answer maybe" "--answer" "--resumes -1" "--resumes abc" "--frames --frames"
  "--sweep --frames" "--sweep --source 1" "--sweep --sweep" "--bogus" "-x" "source"
  "--source=1" "--frequency 030x" "--resumes 99999999999"
)
for args in "${bad[@]}"; do
  # shellcheck disable=SC2086
  "$trace" $args >"$out" 2>"$err"
  status=$?
  lines=$(wc -l <"$err")
  if [ "$status" -ne 2 ] || [ "$lines" -ne 1 ] || [ -s "$out" ]; then
    echo "FAIL: '$args' gave status $status, $lines stderr lines, $(wc -c <"$out") stdout bytes"
    failed=1
  fi
done

# A newline inside a value still makes one line of error.
"$trace" --source $'1\n2' >"$out" 2>"$err"
if [ $? -ne 2 ] || [ "$(wc -l <"$err")" -ne 1 ] || [ -s "$out" ]; then
  echo "FAIL: a value with a newline"; failed=1
fi

"$trace" --help >"$out" 2>"$err" && grep -q "^usage: sonicle2-trace" "$out" && [ ! -s "$err" ] ||
  { echo "FAIL: --help"; failed=1; }

"$trace" --source 5 --option 0 >"$out" 2>"$err" &&
  head -n 1 "$out" | grep -q '^{"event":"start","option":0,"sourceStartX":5,"receiverStartX":595,' &&
  tail -n 1 "$out" | grep -q '^{"event":"end","tick":1182,' ||
  { echo "FAIL: a run of source 5 approaching"; failed=1; }

[ $failed -eq 0 ] && echo "sonicle2-trace: ${#bad[@]} bad invocations refused, good ones answered"
exit $failed
