#!/usr/bin/env bash
# Configures and builds the project into build/ (optimised, with debug info).
# Extra arguments go to the configure step (scripts/test.sh passes
# -DTIRAVEL_WERROR=ON: warnings are errors there).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build build -j"$(nproc)"
