#!/usr/bin/env bash
# Times the headless analyser as a whole process (not part of the tests):
#  1. one 20-second voice, the evaluation screen's analysis only;
#  2. a missing file (the fixed cost: start-up, the state, the line);
#  3. the 20-second voice with --measures;
#  4. a folder of 20 voices of 2 to 20 s, one job and then two jobs, with the
#     indicators only and with --measures --csv, and the ratio of the two.
# Each figure is over repeated runs: the median wall time and the median CPU
# time (user + system, of that run alone) in milliseconds. The machine's load
# is printed before and after, since other work changes the wall times.
#   bash scripts/bench-analyzer.sh [BUILD_FOLDER] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-50}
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

# Runs a command RUNS times; prints "wall cpu" medians in ms. The CPU time
# of each run is its own (wait4), exact to the microsecond.
timed() {
  local count=$1; shift
  python3 - "$count" "$@" <<'EOF'
import os, statistics, subprocess, sys, time
count, command = int(sys.argv[1]), sys.argv[2:]
walls, cpus = [], []
for _ in range(count):
    start = time.perf_counter()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, _, usage = os.wait4(child.pid, 0)
    walls.append((time.perf_counter() - start) * 1000)
    cpus.append((usage.ru_utime + usage.ru_stime) * 1000)
print(f"{statistics.median(walls):.2f} {statistics.median(cpus):.2f}")
EOF
}

report() {
  local label=$1 figures=$2
  printf '%-48s wall %8s ms   cpu %8s ms\n' "$label" ${figures}
}

echo "load before: $(uptime)"
one=$(timed "$runs" "$analyzer" "$folder/voice-20s.wav")
missing=$(timed "$runs" "$analyzer" "$folder/missing.wav")
measured=$(timed $(( (runs + 4) / 5 )) "$analyzer" --measures "$folder/voice-20s.wav")
jobs1=$(timed $(( (runs + 4) / 5 )) "$analyzer" --jobs 1 "$folder/batch")
jobs2=$(timed $(( (runs + 4) / 5 )) "$analyzer" --jobs 2 "$folder/batch")
measures1=$(timed $(( (runs + 9) / 10 )) "$analyzer" --measures --csv --jobs 1 "$folder/batch")
measures2=$(timed $(( (runs + 9) / 10 )) "$analyzer" --measures --csv --jobs 2 "$folder/batch")
echo "load after:  $(uptime)"

report "one 20-second voice, whole process:" "$one"
report "a missing file, whole process:" "$missing"
report "the 20-second voice with --measures:" "$measured"
report "20 voices of 2-20 s, --jobs 1:" "$jobs1"
report "20 voices of 2-20 s, --jobs 2:" "$jobs2"
report "20 voices, --measures --csv --jobs 1:" "$measures1"
report "20 voices, --measures --csv --jobs 2:" "$measures2"
ratio() { awk -v a="${1%% *}" -v b="${2%% *}" 'BEGIN {printf "%.2f", b / a}'; }
echo "wall ratio --jobs 2 / --jobs 1: $(ratio "$jobs1" "$jobs2") (indicators), $(ratio "$measures1" "$measures2") (--measures)"
