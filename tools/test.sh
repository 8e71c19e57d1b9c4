#!/usr/bin/env bash
# Builds Tovali with its tests and runs them all (one process per test case).
# Usage: tools/test.sh [build-folder] [extra cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
build="${1:-build}"
shift || true
jobs="$(nproc)"
cmake -S . -B "$build" -G Ninja "$@" >/dev/null
cmake --build "$build" --parallel "$jobs"
ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 300
