#!/usr/bin/env bash
# Runs each fuzz target of fuzz/ for SECONDS (default 60) from its seed
# corpus, one target after the other, under AddressSanitizer and
# UndefinedBehaviorSanitizer.
#
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]
#
# The targets are built with clang into build-fuzz/. The inputs a run finds
# are kept in build-fuzz/corpus/TARGET/ for the next run; the seeds in
# fuzz/corpus/TARGET/ (hand-made edge files and the inputs of crashes fixed
# since) are read every time, so a crash that comes back fails at once.
# A crash, a leak, undefined behaviour, a broken property or an input slower
# than 10 seconds fails the run: the reproducer's path and its bytes are
# printed, with the command that replays it. The last line of each target
# gives its executions and libFuzzer's coverage (cov: edges, ft: features).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [[ "$seconds" -lt 1 ]]; then
  echo "usage: scripts/fuzz.sh [SECONDS] [TARGET...]" >&2
  exit 2
fi

build=build-fuzz
if [[ $# -gt 0 ]]; then
  targets=("$@")
else
  targets=()
  for source in fuzz/*.cpp; do
    targets+=("$(basename "$source" .cpp)")
  done
fi

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTIRAVEL_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTIRAVEL_WITH_QT=OFF -DTIRAVEL_BUILD_TESTS=OFF -DTIRAVEL_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/#/fuzz-}"

# The readers that take a file name get the input through a scratch file;
# keep those under the build folder.
export TMPDIR="$PWD/$build/tmp"
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$TMPDIR" "$build/crashes"

failed=()
summary=()
for target in "${targets[@]}"; do
  seeds=fuzz/corpus/$target
  found=$build/corpus/$target
  log=$build/logs/$target.log
  mkdir -p "$found" "$(dirname "$log")"
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 -print_final_stats=1
    -artifact_prefix="$build/crashes/$target-")
  [[ -f fuzz/dict/$target.dict ]] && options+=(-dict="fuzz/dict/$target.dict")
  echo "== $target: $seconds s"
  status=0
  nice -n 10 "$build/fuzz-$target" "${options[@]}" "$found" "$seeds" >"$log" 2>&1 || status=$?
  progress=$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)
  runs=$(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}' || true)
  summary+=("$(printf '%-18s %10s runs  %s' "$target" "${runs:-?}" "$(grep -oE 'cov: [0-9]+ ft: [0-9]+' <<<"$progress" || true)")")
  if [[ $status -ne 0 ]]; then
    failed+=("$target")
    echo "!! $target failed (exit $status); the end of its log:" >&2
    tail -n 60 "$log" >&2
    reproducer=$(grep -oE "Test unit written to [^ ]+" "$log" | tail -n 1 | sed 's/Test unit written to //' || true)
    if [[ -n "$reproducer" && -f "$reproducer" ]]; then
      echo "!! reproducer: $reproducer ($(stat -c %s "$reproducer") bytes), replay with:" >&2
      echo "     $build/fuzz-$target $reproducer" >&2
      echo "!! its bytes (base64):" >&2
      head -c 4096 "$reproducer" | base64 >&2
    fi
  fi
done

echo "== fuzzing, $seconds s per target:"
printf '%s\n' "${summary[@]}"
if [[ ${#failed[@]} -gt 0 ]]; then
  echo "fuzzing failed for: ${failed[*]}" >&2
  exit 1
fi
