#!/usr/bin/env bash
# Builds Tovali with its tests and runs them all (each test executable once).
# Usage: tools/test.sh [build-folder] [extra cmake options...]
# The generator is Ninja unless CMAKE_GENERATOR names another (CI builds once
# with CMake's default, Unix Makefiles, so the build a user tries first works).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh --tests
build="${1:-build}"
shift || true
jobs="$(nproc)"
export CMAKE_GENERATOR="${CMAKE_GENERATOR:-Ninja}"
cmake -S . -B "$build" "$@" >/dev/null
cmake --build "$build" --parallel "$jobs"
ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 300
