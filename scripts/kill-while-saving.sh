#!/usr/bin/env bash
# Kills each save path KILLS times (default 200) at random points, and fills
# the disk at random bytes, as the test run does with fewer kills: saving a
# patient record, erasing one, generating the summary report, rewriting a
# sound by "+", "-" or "F", saving a recording and writing "video.txt".
#
#   bash scripts/kill-while-saving.sh [KILLS] [SEED]
#
# Builds the robustness tests into BUILD (default build/) and prints, per
# path, where the kills landed. A failure names the kill, its delay and the
# seed; give the same seed again to replay the run.
set -euo pipefail
cd "$(dirname "$0")/.."

kills=${1:-200}
seed=${2:-$RANDOM$RANDOM}
build=${BUILD:-build}
if ! [[ "$kills" =~ ^[0-9]+$ ]] || [[ "$kills" -lt 1 ]] || ! [[ "$seed" =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/kill-while-saving.sh [KILLS] [SEED]" >&2
  exit 2
fi

cmake -S . -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" --target robustness_tests
echo "seed $seed, $kills kills per path"
start=$(date +%s)
TIRAVEL_KILLS=$kills TIRAVEL_KILL_SEED=$seed "$build/tests/robustness_tests" --gtest_filter="*Killed*"
echo "done in $(( $(date +%s) - start )) s"
