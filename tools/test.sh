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
# The tests are turned on whatever the folder was configured for: a build/
# made by tools/play.sh (the README's first command) has them off, and a
# folder keeps its options. Options given here still come last and win.
cmake -S . -B "$build" -DTOVALI_TESTS=ON "$@" >/dev/null
cmake --build "$build" --parallel "$jobs"
# Every test, and a failure when none is found.
bash tools/run-tests.sh "$build"
