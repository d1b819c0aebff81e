#!/usr/bin/env bash
# sonicle2-trace against the independent Python model (reference_model.py beside it), event by
# event, and then the comparison itself against two doctored traces that it must reject:
# one arrival moved by a single tick, and one pulse period off by its last bit.
#   reference_check.sh path/to/sonicle2-trace
set -uo pipefail
if ! command -v python3 >/dev/null 2>&1; then
  echo "python3 not found: the model cannot run"
  exit 77
fi
trace=$1
case $trace in /*) ;; *) trace=$PWD/$trace ;; esac
cd "$(dirname "$0")/../.." || exit 1

python3 tests/reference/reference_model.py --compare "$trace" || exit 1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
# doctored NAME SED-EXPRESSION EXPECTED-TEXT: a trace whose output is edited by the sed
# expression must make the comparison fail with status 1 and show the edited event.
doctored() {
  local fake=$work/$1
  printf '#!/usr/bin/env bash\n"%s" "$@" | sed %q\n' "$trace" "$2" >"$fake"
  chmod +x "$fake"
  local out status
  out=$(python3 tests/reference/reference_model.py --compare "$fake" --sample 0 --frames-runs 0)
  status=$?
  if [ "$status" -ne 1 ] || ! grep -qF -- "$3" <<<"$out"; then
    echo "FAIL: a trace with $1 passed the comparison (status $status):"
    echo "$out"
    failed=1
  fi
}
doctored "an arrival one tick early" \
  's/"tick":790,"pulse":10,/"tick":789,"pulse":10,/' '"tick": 789, "pulse": 10'
doctored "a pulse period off by one bit" \
  's/"pulsePeriod":3.9000000000000004/"pulsePeriod":3.9/' '"pulsePeriod": 3.9}'
[ $failed -eq 0 ] && echo "reference model: doctored traces rejected"
exit $failed
