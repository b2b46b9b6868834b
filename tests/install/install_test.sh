#!/usr/bin/env bash
# Installs the build in BUILD_DIR into a temporary prefix and checks what a desktop needs:
# both programs, the icon (scalable and in sizes), a desktop entry that desktop-file-validate
# accepts, the AppStream metadata and the manual pages.
set -euo pipefail
build_dir="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build_dir" --prefix "$prefix" >/dev/null

status=0
for file in bin/ardvane bin/ardvane-token \
    share/applications/ardvane.desktop share/metainfo/ardvane.metainfo.xml \
    share/icons/hicolor/scalable/apps/ardvane.svg \
    share/icons/hicolor/16x16/apps/ardvane.png share/icons/hicolor/48x48/apps/ardvane.png \
    share/icons/hicolor/256x256/apps/ardvane.png \
    share/man/man1/ardvane.1 share/man/man1/ardvane-token.1; do
  if [ ! -s "$prefix/$file" ]; then
    echo "missing: $file"
    status=1
  fi
done
for program in ardvane ardvane-token; do
  if [ ! -x "$prefix/bin/$program" ]; then
    echo "not executable: bin/$program"
    status=1
  fi
done
"$prefix/bin/ardvane-token" --version >/dev/null || status=1
desktop-file-validate "$prefix/share/applications/ardvane.desktop" || status=1
exit "$status"
