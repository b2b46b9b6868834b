#!/usr/bin/env bash
# Sets up, builds and runs every test: the full build (core, window, tools, end-to-end), then
# every test again, the window's and the Python ones included, on a build with
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${ARDVANE_JOBS:-2}"
export QT_QPA_PLATFORM=offscreen

"$root/scripts/build.sh"
ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DARDVANE_SANITIZE=ON \
  -DARDVANE_WITH_UI=ON -DARDVANE_DEVELOPER=ON >/dev/null
ninja -C "$root/build-asan" -j "$jobs"

# The sanitizers write what they find to a file per process, never into the output that the
# tests read (ASan warns there once about every program whose handlers switch stacks); a
# process that they stop ends with a failing status, and its report is printed below.
reports="$root/build-asan/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"
# A small quarantine keeps the memory bounds that the end-to-end tests measure meaningful.
export ASAN_OPTIONS="log_path=$reports/asan:detect_leaks=1:quarantine_size_mb=16"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="log_path=$reports/ubsan:print_stacktrace=1:halt_on_error=1"
status=0
ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs" || status=$?
for report in "$reports"/*; do
  if [ -f "$report" ] && grep -q -E "ERROR: |runtime error: " "$report"; then
    cat "$report"
    status=1
  fi
done
exit "$status"
