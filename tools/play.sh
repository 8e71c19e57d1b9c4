#!/usr/bin/env bash
# Builds Tovali and starts the game from the build tree.
# Usage: tools/play.sh [options passed to tovali, e.g. --seed 5]
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
# A build folder already configured (by tools/test.sh, CI or a plain
# `cmake -S . -B build`) keeps its generator; CMake refuses to switch one.
generator=()
[ -f build/CMakeCache.txt ] || generator=(-G Ninja)
cmake -S . -B build "${generator[@]}" >/dev/null
cmake --build build --parallel "$(nproc)"
# The archives are built into build/res/; an installed game finds its own.
exec build/program/tovali --res-dir build/res "$@"
