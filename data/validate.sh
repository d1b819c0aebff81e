#!/usr/bin/env bash
# Checks the desktop entry and the AppStream metadata with the freedesktop validators, both as
# written here and as installed from a build, and that the program names the same desktop file.
#   validate.sh path/to/build
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build=$1
id=org.sonicle2.sonicle2
command -v desktop-file-validate >/dev/null && command -v appstreamcli >/dev/null ||
  { echo "SKIP: desktop-file-validate or appstreamcli is missing"; exit 77; }

failed=0
check() {
  if "$@"; then echo "ok: $*"; else echo "FAIL: $*"; failed=1; fi
}
check desktop-file-validate "$here/$id.desktop"
check appstreamcli validate --no-net --strict "$here/$id.metainfo.xml"
# On Wayland the desktop file is found by the name the program gives.
check grep -q "setDesktopFileName(.*\"$id\")" "$here/../src/app/main.cpp"

# The installed tree: entry, metadata and icons where desktops look for them, and in agreement.
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
check cmake --install "$build" --prefix "$tree/usr"
for f in share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/icons/hicolor/32x32/apps/sonicle2.png share/icons/hicolor/128x128/apps/sonicle2.png \
         share/man/man1/sonicle2-trace.1.gz share/man/man1/sonicle2.1.gz bin/sonicle2 \
         bin/sonicle2-trace; do
  check test -s "$tree/usr/$f"
done
# The sound and graph module, where the installed program looks for it.
check test -s "$(find "$tree/usr" -path '*/sonicle2/libsonicle2-tools.so' | head -n 1)"
check appstreamcli validate-tree --no-net --strict "$tree"

# One version everywhere, the one project() gives: --version, the manual pages, the metadata and
# the package.
version=$("$tree/usr/bin/sonicle2" --version | sed -n 's/^sonicle2 //p')
check test -n "$version"
page_version() { gzip -dc "$tree/usr/share/man/man1/$1.1.gz" | head -n 1 | grep -qF "\"sonicle2 $2\""; }
for page in sonicle2 sonicle2-trace; do
  check page_version "$page" "$version"
done
check grep -qF "<release version=\"$version\"" "$tree/usr/share/metainfo/$id.metainfo.xml"
check grep -qF "set(CPACK_PACKAGE_VERSION \"$version\")" "$build/CPackConfig.cmake"
exit $failed
