#!/usr/bin/env bash
# Renders the icon's PNG sizes from its drawings into hicolor/. Run it after
# changing a drawing and commit the PNG files with it; the package test fails
# while they differ from the drawings.
#   tavolix-small.svg: 16 and 24 pixels (fewer details, bigger ball)
#   hicolor/scalable/apps/tavolix.svg: every larger size, and the scalable icon
# and from those PNG files the Windows icon tavolix.ico (16 to 256 pixels)
# beside the output folder (beside this script by default).
# Usage: render.sh [OUTPUT_DIR]   (default: the hicolor/ folder beside this script)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/hicolor}
command -v rsvg-convert >/dev/null || { echo "render.sh: rsvg-convert is missing (Debian package librsvg2-bin)" >&2; exit 1; }
command -v icotool >/dev/null || { echo "render.sh: icotool is missing (Debian package icoutils)" >&2; exit 1; }
for size in 16 24 32 48 64 128 256; do
  if [ "$size" -le 24 ]; then
    drawing=$here/tavolix-small.svg
  else
    drawing=$here/hicolor/scalable/apps/tavolix.svg
  fi
  mkdir -p "$out/${size}x${size}/apps"
  rsvg-convert --width "$size" --height "$size" --format png "$drawing" >"$out/${size}x${size}/apps/tavolix.png"
done
# Windows shows 16, 24, 32 and 48 pixels in lists and 256 on large tiles;
# the largest is kept as PNG inside the icon, as Windows expects.
icotool --create --output="$(dirname "$out")/tavolix.ico" \
  "$out"/{16x16,24x24,32x32,48x48}/apps/tavolix.png --raw="$out/256x256/apps/tavolix.png"
