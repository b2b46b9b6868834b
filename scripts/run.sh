#!/usr/bin/env bash
# Sets up, builds and runs Ardvane; every argument is passed on to the program.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build.sh" ardvane ardvane-token >&2
exec "$root/build/ardvane" "$@"
