#!/usr/bin/env bash
# Renders the README's pictures offscreen with tiravel4-screenshots (English
# interface) and copies the three it shows into docs/screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build -j2 --target tiravel4-screenshots >/dev/null
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
QT_QPA_PLATFORM=offscreen build/tiravel4-screenshots "$shots" >/dev/null
mkdir -p docs/screenshots
cp "$shots/spectrum-expert-en.png" docs/screenshots/spectrum.png
cp "$shots/patient-4-en.png" docs/screenshots/indicators.png
cp "$shots/patient-5-en.png" docs/screenshots/record.png
du -ch docs/screenshots/*.png | tail -1
