#!/usr/bin/env bash
# Builds and runs the speed benchmarks (not part of the tests): the analysis
# engine and the voice measures, the statistics over a folder of 200
# voices, the headless analyser as a whole process,
# then the drawing of the real-time spectrum screen, of the breath and
# articulation exercises with one animation step, of the landmark tool, and
# the live updates and file analysis of the phonation-time tool and the
# phonetogram, the phase portrait of the evaluation screen, the media
# library's sounds and videos, "Calculer tout" through the statistics
# window, the largest
# files the program may be handed, and the opening of a typical patient
# record and of one of 50 MB in the patient window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
options=(--benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@")
build/bench/engine_benchmarks "${options[@]}"
build/bench/hostile_input_benchmarks "${options[@]}"
# Each run analyses 200 twenty-second voices: one repetition is enough.
build/bench/statistics_benchmarks "$@"
bash scripts/bench-analyzer.sh build
QT_QPA_PLATFORM=offscreen build/bench/spectrum_benchmarks "${options[@]}"
QT_QPA_PLATFORM=offscreen build/bench/therapy_benchmarks "${options[@]}"
QT_QPA_PLATFORM=offscreen build/bench/landmarks_benchmarks "${options[@]}"
QT_QPA_PLATFORM=offscreen build/bench/evaluation_benchmarks "${options[@]}"
QT_QPA_PLATFORM=offscreen build/bench/portrait_benchmarks "${options[@]}"
build/sound_library_benchmarks "${options[@]}"
QT_QPA_PLATFORM=offscreen build/bench/media_benchmarks "${options[@]}"
# "Calculer tout" over 200 voices through the statistics window: one
# repetition is enough (the voices are made once and kept in /tmp).
QT_QPA_PLATFORM=offscreen build/bench/statistics_window_benchmarks "$@"
# Each opening of the 50 MB record reads it whole: two runs are enough.
QT_QPA_PLATFORM=offscreen build/bench/patient_window_benchmarks "$@"
