#!/usr/bin/env bash
# The start-up timing script in a real X server: it times sonicle2 against a second copy of
# itself, reports both moments for each (painted no earlier than mapped), and refuses bad flags
# with one line and exit status 2.
#   startup_time.sh path/to/sonicle2
set -uo pipefail
app=$1
tools="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../tools" && pwd)"
command -v Xvfb >/dev/null || { echo "SKIP: no Xvfb"; exit 77; }
. "$tools/xvfb-lib.sh"
start_xvfb || exit 1
unset QT_QPA_PLATFORM
status=0
copy_dir=$(mktemp -d)
trap 'rm -rf "$copy_dir"; kill $XVFB_PID 2>/dev/null || true' EXIT
copy="$copy_dir/sonicle2"
ln -s "$(realpath "$app")" "$copy"

out=$(python3 "$tools/startup_time.py" --runs 2 "$app" "$copy") || { echo "FAIL: exit $?"; status=1; }
echo "$out"
rows=$(echo "$out" | awk '$3 == "ms" && $5 == "ms" && $4 >= $2' | wc -l)
[ "$rows" -eq 2 ] || { echo "FAIL: expected two rows with painted >= mapped"; status=1; }
echo "$out" | grep -Eq '^ratio +[0-9.]+ +[0-9.]+$' || { echo "FAIL: no ratio line"; status=1; }

err=$(python3 "$tools/startup_time.py" --runs 0 "$app" "$app" 2>&1 >/dev/null)
code=$?
[ "$code" -eq 2 ] || { echo "FAIL: --runs 0 exited $code"; status=1; }
[ "$(echo "$err" | wc -l)" -eq 1 ] || { echo "FAIL: --runs 0 printed: $err"; status=1; }
exit $status
