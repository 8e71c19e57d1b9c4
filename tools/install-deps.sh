#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the resource pipeline need,
# and with --tests those the tests, benchmarks, sanitizer and fuzz builds need
# too. Idempotent and quiet: apt-get runs only when something is missing.
# Usage: tools/install-deps.sh [--tests]
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config lld
  zlib1g-dev libdeflate-dev libpng-dev libfreetype-dev fonts-dejavu-core librsvg2-bin
  libsdl2-dev libsdl2-mixer-dev
  libqqwing-dev
  libcurl4-openssl-dev
  libsecret-1-dev
)
if [ "${1:-}" = "--tests" ]; then
  # A private X server and its tools for the real-window typing test and the
  # windowed benchmarks, and a session bus for them as a desktop has.
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
    xvfb xauth xdotool x11-xserver-utils dbus-bin)
fi

# Off Debian (no dpkg or apt-get) the names above may not exist: say what
# the build needs and let it try, so its own messages name what is absent.
if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
  echo "note: not a Debian system; the build needs the equivalents of: ${packages[*]}" >&2
  exit 0
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
  else
    echo "warning: need root (or sudo) to install: ${missing[*]}; the build goes on without them" >&2
    exit 0
  fi
fi
export DEBIAN_FRONTEND=noninteractive
install() {
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$@" >/dev/null
}
# A release other than Debian 12 may name a package differently, and one
# unknown name fails the whole install: then each goes alone, and what could
# not be had is named before the build tries without it.
"${as_root[@]}" apt-get update -qq || echo "warning: apt-get update failed" >&2
if ! install "${missing[@]}" 2>/dev/null; then
  failed=()
  for package in "${missing[@]}"; do
    install "$package" 2>/dev/null || failed+=("$package")
  done
  [ ${#failed[@]} -eq 0 ] || echo "warning: could not install: ${failed[*]}; the build goes on without them" >&2
fi
