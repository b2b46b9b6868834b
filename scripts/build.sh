#!/usr/bin/env bash
# Installs what is missing, then configures and builds Ardvane in build/ (Ninja), as a
# developer builds it: every warning is an error.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
jobs="${ARDVANE_JOBS:-2}"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DARDVANE_DEVELOPER=ON >/dev/null
ninja -C "$root/build" -j "$jobs" "$@"
