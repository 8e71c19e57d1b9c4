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
# one when xvfb-run is there (they report a skip otherwise). Its screen is
# xvfb-run's own default; -noreset keeps it as a player's display is: without
# it the server resets whenever its last client leaves, and the next windowed
# start waits some 180 ms for that (each benchmark also holds a connection
# for its whole run, which covers a display started by hand without it).
display=()
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  display=(xvfb-run -a -s "-screen 0 1280x1024x24 -noreset")
fi
# A desktop session also has a session bus, which SDL's video start reaches
# (and without which libdbus tries to launch one on every start).
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && [ ! -S "${XDG_RUNTIME_DIR:-/nonexistent}/bus" ] &&
  command -v dbus-run-session >/dev/null 2>&1; then
  display=(dbus-run-session -- "${display[@]}")
fi
# A steady state (a benchmark whose name carries no fixed "iterations:") is
# judged on the fastest of up to three processes: on a shared machine the
# same code runs up to twice as slow on one processor as on another (the
# hundred thousand CC steps took 33 to 64 ms on the eight of one quiet
# machine), and a neighbour only ever adds time. So a steady state that
# misses runs again, alone, in a fresh process, at most twice. The
# fresh-process cases take their own 90th percentile over 15 processes and
# run once.
steady_processes=3
report="$(mktemp)"
trap 'rm -f "$report"' EXIT
still_missed=()
found=0
while IFS= read -r -d '' bench; do
  found=1
  echo "== $(basename "$bench")"
  "${display[@]}" "$bench" "$@" | tee "$report"
  # Budget lines: "  NAME   1.0 us  budget   2.0 us  MISSED" (a pair's ratio
  # line names its _Ours half).
  mapfile -t missed < <(awk '$NF == "MISSED" && $1 !~ /iterations:/ { print $1 }' "$report" | sort -u)
  for ((process = 2; process <= steady_processes && ${#missed[@]} > 0; ++process)); do
    names=()
    for name in "${missed[@]}"; do
      names+=("$name")
      [[ "$name" == *_Ours* ]] && names+=("${name/_Ours/_Peer}")
    done
    filter="^($(printf '%s\n' "${names[@]}" | sed 's/[][\.*^$+?(){}|]/\\&/g' | paste -sd '|'))\$"
    echo "-- missed, run again in process $process of $steady_processes: ${missed[*]}"
    "${display[@]}" "$bench" "$@" --benchmark_filter="$filter" >"$report" 2>&1 || true
    sed -n '/^Budgets:/,$p' "$report"
    mapfile -t missed < <(awk '$NF == "MISSED" && $1 !~ /iterations:/ { print $1 }' "$report" | sort -u)
  done
  still_missed+=("${missed[@]}")
# -H: a build tree kept elsewhere and linked here is searched all the same.
done < <(find -H "$build" -type f -perm -u+x -name '*_bench' -print0 | sort -z)
[ "$found" -eq 1 ] || echo "no benchmarks built"
if [ "${#still_missed[@]}" -gt 0 ]; then
  echo "== steady states missed in all $steady_processes processes: ${still_missed[*]}"
fi
