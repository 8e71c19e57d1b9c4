#!/usr/bin/env bash
# Builds the benchmarks in a Release build and runs them all; each prints its
# results beside their budgets (met or missed). For issue notes, not a gate.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh --tests
build=build-release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --parallel "$(nproc)"
# The windowed cases need a display; a machine without one gets a virtual
# one when xvfb-run is there (they report a skip otherwise).
display=()
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  display=(xvfb-run -a)
fi
found=0
while IFS= read -r -d '' bench; do
  found=1
  echo "== $(basename "$bench")"
  "${display[@]}" "$bench" "$@"
# -H: a build tree kept elsewhere and linked here is searched all the same.
done < <(find -H "$build" -type f -perm -u+x -name '*_bench' -print0 | sort -z)
[ "$found" -eq 1 ] || echo "no benchmarks built"
