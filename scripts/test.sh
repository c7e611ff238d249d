#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs every
# test; then builds the test programs once more with AddressSanitizer and
# UndefinedBehaviorSanitizer (the windows, the platform adapters and the
# program included) and runs every test again; then fuzzes each reader of
# outside data for a short while. Ends with the wall time of each phase.
set -euo pipefail
cd "$(dirname "$0")/.."

timings=()
# phase NAME COMMAND...: runs the command and remembers how long it took.
phase()
{
    local name=$1 start=$SECONDS status=0
    shift
    "$@" || status=$?
    timings+=("$(printf '%-18s %5d s%s' "$name" $((SECONDS - start)) "$([[ $status -eq 0 ]] || echo ' (failed)')")")
    return "$status"
}
report()
{
    echo
    echo "Wall time of each phase:"
    printf '  %s\n' "${timings[@]}"
    printf '  %-18s %5d s\n' total "$SECONDS"
}
trap report EXIT

phase dependencies bash scripts/install-deps.sh
phase build bash scripts/build.sh -DTIRAVEL_WERROR=ON
export QT_QPA_PLATFORM=offscreen
phase ctest bash -c 'cd build && ctest --output-on-failure -j2 --timeout 300'

# The sanitizer build makes only what CTest runs (target tiravel_tests), at
# -O1, and has no install tests (they need the whole build). Leaks inside
# the system's libraries (Qt, fontconfig, ...) are suppressed, each with its
# reason, in tests/sanitizers/lsan.supp; the options reach the test programs
# when they are listed at build time and when they run.
export ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
sanitizer_build()
{
    cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
        -DTIRAVEL_SANITIZE=ON -DTIRAVEL_WITH_QT=ON -DTIRAVEL_BUILD_BENCHMARKS=OFF >/dev/null &&
        cmake --build build-sanitize -j"$(nproc)" --target tiravel_tests
}
phase "sanitizer build" sanitizer_build
phase "sanitizer ctest" bash -c 'cd build-sanitize && ctest --output-on-failure -j2 --timeout 900'

# Each reader of outside data fuzzed for 20 seconds from its corpus.
phase fuzz bash scripts/fuzz.sh 20
