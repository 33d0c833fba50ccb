#!/usr/bin/env bash
# Builds what is asked for twice from the last commit, in two clean clones in
# two folders built a few seconds apart, and compares the results byte for byte;
# prints their sha256 sums.
#   scripts/check-reproducible.sh [deb] [zip] [site]   (default: deb)
#     deb   the Debian packages (scripts/build-deb.sh)
#     zip   the Windows zip (scripts/build-windows.sh)
#     site  the web page's files (scripts/build-web.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
what=("$@")
[ ${#what[@]} -gt 0 ] || what=(deb)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# What each word builds: the script, and the files it makes.
describe() {
  case "$1" in
    deb) script=build-deb.sh pattern='build-deb/*.deb' ;;
    zip) script=build-windows.sh pattern='build-windows/*.zip' ;;
    site) script=build-web.sh pattern='build-web/site/*' ;;
    *) echo "usage: $0 [deb] [zip] [site]" >&2; exit 2 ;;
  esac
}
for w in "${what[@]}"; do describe "$w"; done
for n in first second; do
  git clone -q . "$work/$n"
  for w in "${what[@]}"; do
    describe "$w"
    (cd "$work/$n" && "scripts/$script" >/dev/null)
  done
  sleep 2
done
for w in "${what[@]}"; do
  describe "$w"
  for f in $(cd "$work/first" && compgen -G "$pattern"); do
    cmp "$work/first/$f" "$work/second/$f"
    (cd "$work/first" && sha256sum "$f")
  done
done
echo "reproducible: ${what[*]}"
