#!/usr/bin/env bash
# Renders the program's icon (packaging/icons/hicolor/scalable) at the usual hicolor sizes. Run it
# after changing the SVG and commit the PNG files with it.
set -euo pipefail
cd "$(dirname "$0")/../packaging/icons/hicolor"
command -v rsvg-convert >/dev/null || { echo "render-icons: needs rsvg-convert (librsvg2-bin)" >&2; exit 1; }
for size in 16 22 24 32 48 64 128 256; do
    mkdir -p "${size}x${size}/apps"
    rsvg-convert -w "$size" -h "$size" scalable/apps/com.dravun.Moskeral.svg \
        -o "${size}x${size}/apps/com.dravun.Moskeral.png"
done
