#!/usr/bin/env bash
# Sets up, builds and runs every test: the full build (core, window, tools, end-to-end), then
# every test again, the Python ones included, on a build with AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${ARDVANE_JOBS:-2}"
export QT_QPA_PLATFORM=offscreen

"$root/scripts/build.sh"
ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DARDVANE_SANITIZE=ON \
  -DARDVANE_WITH_UI=ON -DARDVANE_DEVELOPER=ON >/dev/null
ninja -C "$root/build-asan" -j "$jobs"
# Leaks are reported, but those of Qt, fontconfig and GLib's one-time set-up are not ours.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1
export LSAN_OPTIONS="suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs"
