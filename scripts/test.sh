#!/usr/bin/env bash
# Sets up, builds and runs every test: the full build (core, window, tools, end-to-end), then
# the core tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${ARDVANE_JOBS:-2}"
export QT_QPA_PLATFORM=offscreen

"$root/scripts/build.sh"
ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

if [ ! -f "$root/build-asan/build.ninja" ]; then
  cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DARDVANE_SANITIZE=ON -DARDVANE_WITH_UI=OFF -DARDVANE_WITH_BENCH=OFF >/dev/null
fi
ninja -C "$root/build-asan" -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs"
