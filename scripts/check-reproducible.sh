#!/usr/bin/env bash
# Builds the Debian packages twice from the last commit, in two clean clones in
# two folders built a few seconds apart, and compares them byte for byte; prints
# their sha256 sums.
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for n in first second; do
  git clone -q . "$work/$n"
  (cd "$work/$n" && scripts/build-deb.sh >/dev/null)
  sleep 2
done
for deb in "$work"/first/build-deb/*.deb; do
  cmp "$deb" "$work/second/build-deb/$(basename "$deb")"
  (cd "$(dirname "$deb")" && sha256sum "$(basename "$deb")")
done
echo "the packages are reproducible"
