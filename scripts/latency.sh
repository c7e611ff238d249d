#!/usr/bin/env bash
# Measures the voice-to-screen latency of the pitch exercise and of the
# real-time spectrum screen through a virtual microphone (not part of the
# tests): a private PulseAudio server with a pipe source, the program with
# its real capture device on the offscreen platform, a sung vowel written
# into the pipe at the live pace. Prints each run, then the median and the
# worst per screen against the 120 ms target.
#   bash scripts/latency.sh [--runs N] [--screen pitch|spectrum|both]
# Needs pulseaudio and pactl (scripts/install-deps.sh installs them).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target tiravel4-latency >/dev/null
QT_QPA_PLATFORM=offscreen build/bench/tiravel4-latency "$@"
