#!/usr/bin/env bash
# Runs a command with a small, fresh file system mounted on a folder: a tmpfs of SIZE (as mount
# takes it: 8k, 64k), in a mount namespace of the command's own, so that nothing else on the
# machine sees it and it is gone when the command ends. For the tests of a full disk.
#   small_disk.sh SIZE FOLDER COMMAND [ARG...]
# FOLDER must exist. Exits with the command's status, or 77 (skipped) where no mount namespace
# can be made: that takes root, or user namespaces (unshare -r).
set -uo pipefail
size=$1 folder=$2
shift 2
# shellcheck disable=SC2016 # expanded by the shell that mounts, not by this one
mount_and_run='mount -t tmpfs -o "size=$1" sonicle2-small "$2" && shift 2 && exec "$@"'
for how in -m -rm; do
  if unshare "$how" --propagation private true 2>/dev/null; then
    exec unshare "$how" --propagation private sh -c "$mount_and_run" sh "$size" "$folder" "$@"
  fi
done
echo "SKIP: no mount namespace can be made here" >&2
exit 77
