#!/usr/bin/env bash
# Renders the window's pictures and the program icon from the SVG drawings in this folder into the
# PNG, JPEG and ICO files beside them, which are committed and embedded by the build (ui.rc): at the
# design's size and at each display scale of pictures.cmake. Run it after editing a drawing; it needs
# rsvg-convert (librsvg2-bin), ImageMagick's convert, python3, cmake and the WenQuanYi Zen Hei font
# (fonts-wqy-zenhei) for the Chinese lettering.
set -euo pipefail
cd "$(dirname "$0")"

for tool in rsvg-convert convert python3 cmake fc-list; do
  command -v "$tool" >/dev/null || { echo "render.sh: $tool is missing" >&2; exit 1; }
done
fc-list | grep -q "WenQuanYi Zen Hei" || { echo "render.sh: font WenQuanYi Zen Hei is missing (fonts-wqy-zenhei)" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# PNG pictures: each drawing declares its own pixel size. Always 8-bit RGBA (rsvg writes opaque
# pictures as RGB), without time stamps, so a re-render of an unchanged drawing changes no file.
for svg in border_left border_right mascot traveller slogan panel hand_slogan folder \
           min_normal min_hot min_pressed close_normal close_hot close_pressed \
           service_flight service_hotel service_guide service_train; do
  rsvg-convert -f png "$svg.svg" -o "$tmp/$svg.png"
  convert "$tmp/$svg.png" -strip -define png:exclude-chunks=date,time PNG32:"$svg.png"
done

# The body fill is a JPEG: full chroma resolution so the one-pixel outline rows stay crisp.
rsvg-convert -f png body_fill.svg -o "$tmp/body_fill.png"
convert "$tmp/body_fill.png" -background white -alpha remove -alpha off -strip \
  -sampling-factor 1x1 -quality 96 body_fill.jpg

# Each picture again at each display scale, drawn at exactly the size pictures.cmake gives it.
while read -r file w h; do
  svg="${file%-*}.svg"
  rsvg-convert -f png -w "$w" -h "$h" "$svg" -o "$tmp/scaled.png"
  case "$file" in
    *.png) convert "$tmp/scaled.png" -strip -define png:exclude-chunks=date,time PNG32:"$file" ;;
    *.jpg) convert "$tmp/scaled.png" -background white -alpha remove -alpha off -strip \
             -sampling-factor 1x1 -quality 96 "$file" ;;
  esac
done < <(cmake -DPRINT=ON -P pictures.cmake)

# The program icon: 64, 48, 40 and 32 pixels from the full drawing, 24, 20 and 16 pixels from its
# own simpler drawing, which stays clear at small sizes.
for side in 64 48 40 32; do rsvg-convert -f png -w $side -h $side icon.svg -o "$tmp/icon$side.png"; done
for side in 24 20 16; do rsvg-convert -f png -w $side -h $side icon_16.svg -o "$tmp/icon$side.png"; done
python3 make_ico.py nimbara.ico \
  "48:8:$tmp/icon48.png" "48:32:$tmp/icon48.png" \
  "32:24:$tmp/icon32.png" "32:32:$tmp/icon32.png" \
  "16:24:$tmp/icon16.png" "16:32:$tmp/icon16.png" \
  "64:32:$tmp/icon64.png" "40:32:$tmp/icon40.png" \
  "24:32:$tmp/icon24.png" "20:32:$tmp/icon20.png"
echo "render.sh: pictures and icon rendered in $(pwd)"
