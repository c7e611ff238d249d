#!/usr/bin/env bash
# Times the headless analyser as a whole process (not part of the tests):
#  1. one 20-second voice, the evaluation screen's analysis only;
#  2. the same voice with --measures;
#  3. a folder of 20 voices of 2 to 20 s with --measures --csv, one job and
#     then two jobs, and the ratio of the two.
# Each figure is the median of repeated runs, in milliseconds.
#   bash scripts/bench-analyzer.sh [BUILD_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
analyzer=$build/tiravel4-analyze
voice=$build/tiravel4-sample-voice
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

"$voice" "$folder/voice-20s.wav" 20
mkdir "$folder/batch"
for i in $(seq 1 20); do
  seconds=$(( 2 + (i - 1) * 18 / 19 ))
  "$voice" "$folder/batch/voice-$(printf %02d "$i")-${seconds}s.wav" "$seconds"
done

# Median wall time (ms) of N runs of a command.
median_ms() {
  local runs=$1; shift
  local times=()
  for _ in $(seq 1 "$runs"); do
    local start end
    start=$(date +%s%N)
    "$@" > /dev/null
    end=$(date +%s%N)
    times+=($(( (end - start) / 1000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.2f", a[int((NR+1)/2)]/1000}'
}

one=$(median_ms 41 "$analyzer" "$folder/voice-20s.wav")
measured=$(median_ms 11 "$analyzer" --measures "$folder/voice-20s.wav")
jobs1=$(median_ms 5 "$analyzer" --measures --csv --jobs 1 "$folder/batch")
jobs2=$(median_ms 5 "$analyzer" --measures --csv --jobs 2 "$folder/batch")
echo "one 20-second voice, whole process:               $one ms"
echo "the same with --measures:                          $measured ms"
echo "20 voices of 2-20 s, --measures --csv --jobs 1:    $jobs1 ms"
echo "20 voices of 2-20 s, --measures --csv --jobs 2:    $jobs2 ms"
awk -v a="$jobs1" -v b="$jobs2" 'BEGIN {printf "ratio --jobs 2 / --jobs 1:                         %.2f\n", b / a}'
