#!/usr/bin/env bash
# Live capture for a long time (not part of the tests): the real-time
# spectrum screen on a virtual microphone (a private PulseAudio server with
# a pipe source) fed a synthetic voice at the live pace, one display tool
# switched every minute. Prints each minute the blocks written, the buffers
# captured and drawn, the breaks in the captured samples, the resident size
# and the open files.
#   bash scripts/soak.sh [--minutes N] [--switch-seconds S]   (default 10 minutes)
#   bash scripts/soak.sh --restarts N [--press-delay MS]      (the sound server killed N times)
# Needs pulseaudio and pactl (scripts/install-deps.sh installs them).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target tiravel4-soak >/dev/null
QT_QPA_PLATFORM=offscreen build/bench/tiravel4-soak "$@"
