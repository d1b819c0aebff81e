#!/usr/bin/env bash
# sonicle2-trace writes, byte for byte, the outputs kept in fixtures/ as xz files: one per line of
# fixtures/cases.txt, a name and then the arguments. A run with frames is also compared with
# "--wavefronts all" added: the default is the form the fixtures were recorded in.
#   fixtures_check.sh path/to/sonicle2-trace path/to/fixtures
set -uo pipefail
trace=$1
fixtures=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
compared=0

while read -r name args; do
  [ -n "$name" ] || continue
  if ! xz -dc "$fixtures/$name.jsonl.xz" >"$work/expected"; then
    echo "FAIL: $name.jsonl.xz cannot be read"
    failed=1
    continue
  fi
  variants=("$args")
  case " $args " in *" --frames "*) variants+=("$args --wavefronts all") ;; esac
  for variant in "${variants[@]}"; do
    # shellcheck disable=SC2086
    "$trace" $variant >"$work/actual"
    status=$?
    if [ "$status" -ne 0 ] || ! cmp "$work/actual" "$work/expected"; then
      echo "FAIL: sonicle2-trace $variant (status $status) differs from $name.jsonl.xz"
      failed=1
    fi
    compared=$((compared + 1))
  done
done <"$fixtures/cases.txt"

if [ "$compared" -eq 0 ]; then
  echo "FAIL: no case in $fixtures/cases.txt"
  failed=1
fi
[ $failed -eq 0 ] && echo "sonicle2-trace: $compared outputs identical to their fixtures"
exit $failed
