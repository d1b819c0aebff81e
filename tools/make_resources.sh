#!/usr/bin/env bash
# Regenerates sonicle2's pictures in src/app/resources/:
#   sonicle2_icon.xpm 32 x 32   the window icon, compiled into the program (an
#                               XPM image is read without a decoder's set-up)
#   sonicle2.png      32 x 32   the same icon, installed for the desktop
#   sonicle2-128.png  128 x 128 the icon scaled up 4x (nearest neighbour),
#                               installed for the desktop
#   strip.jpg         54 x 285  picture strip of the Help windows
# The pixels are drawn by tools/draw_resources.py (Python 3, standard library
# only); ImageMagick 6 `convert` encodes them without timestamps or other
# metadata, so every run writes the same bytes.
#
# Run from anywhere:  tools/make_resources.sh
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$here/../src/app/resources"
mkdir -p "$out"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

python3 "$here/draw_resources.py" "$work"

png_opts=(-strip -define "png:exclude-chunks=date,time")

cp "$work/icon.xpm" "$out/sonicle2_icon.xpm"
convert "$work/icon.ppm" "${png_opts[@]}" "PNG24:$out/sonicle2.png"
convert "$work/icon.ppm" -filter point -resize 400% "${png_opts[@]}" \
    "PNG24:$out/sonicle2-128.png"
convert "$work/strip.ppm" -strip -quality 90 "$out/strip.jpg"

# Check that every file has the size the program expects.
status=0
check_size() {
    local file="$1" want="$2" got
    got="$(identify -format '%wx%h' "$out/$file")"
    if [[ "$got" != "$want" ]]; then
        echo "error: $file is $got, expected $want" >&2
        status=1
    fi
}
check_size sonicle2_icon.xpm 32x32
check_size sonicle2.png 32x32
check_size sonicle2-128.png 128x128
check_size strip.jpg 54x285
if ((status != 0)); then
    exit "$status"
fi
echo "wrote sonicle2_icon.xpm, sonicle2.png, sonicle2-128.png and strip.jpg to src/app/resources/"
