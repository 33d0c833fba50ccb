#!/usr/bin/env bash
# Installs the Debian packages a job needs, when any is missing.
#   scripts/install-deps.sh play   build and play the demo
#   scripts/install-deps.sh record also the recorder module (FFmpeg's development files)
#   scripts/install-deps.sh test   also the test suite (GoogleTest, an X server, a window manager, weston, xdotool,
#                                  ImageMagick, Python, pmccabe)
#   scripts/install-deps.sh ci     also the static checks (cppcheck, clang-format) and the web build's test
#   scripts/install-deps.sh web    build the web page (Emscripten)
#   scripts/install-deps.sh web-test  also test it (Chromium, Node.js and npm for the browser driver)
#   scripts/install-deps.sh deb    build the Debian packages
#   scripts/install-deps.sh windows   cross-build the Windows program (mingw-w64)
#   scripts/install-deps.sh windows-test  also run it (Wine, an X server, xdotool)
set -euo pipefail
job=${1:-play}
packages=(build-essential cmake pkg-config libsdl2-dev libopenmpt-dev libpng-dev zlib1g-dev console-setup-linux
          libfreetype-dev fonts-dejavu-core)
# Only the recorder module needs FFmpeg's development files.
recorder=(libavformat-dev libavcodec-dev libavutil-dev libswscale-dev)
case "$job" in
  play) ;;
  record) packages+=("${recorder[@]}") ;;
  test) packages+=("${recorder[@]}" libgtest-dev xvfb xauth weston xdotool openbox imagemagick desktop-file-utils appstream man-db ffmpeg python3 pmccabe) ;;
  ci) packages+=("${recorder[@]}" libgtest-dev xvfb xauth weston xdotool openbox imagemagick desktop-file-utils appstream man-db ffmpeg python3 pmccabe cppcheck
                 clang-format
                 emscripten chromium dpkg-dev file) ;;
  web) packages+=(emscripten dpkg-dev) ;;
  web-test) packages+=("${recorder[@]}" emscripten dpkg-dev chromium) ;;
  deb) packages+=("${recorder[@]}" dpkg-dev file) ;;
  windows) packages+=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix dpkg-dev) ;;
  windows-test) packages+=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix dpkg-dev wine64 wine xvfb xauth
                           xdotool ffmpeg unzip) ;;
  *)
    echo "usage: $0 play|record|test|ci|deb|web|web-test|windows|windows-test" >&2
    exit 2
    ;;
esac
missing=()
# One question to dpkg for all of them: a set-up machine answers at once.
# (It fails for packages it has never heard of: those are missing too.)
installed=" $( (dpkg-query -W -f='${Package}:${Status}\n' "${packages[@]}" 2>/dev/null || true) |
  sed -n 's/:install ok installed$//p' | tr '\n' ' ') "
for p in "${packages[@]}"; do
  [[ "$installed" == *" $p "* ]] || missing+=("$p")
done
# The page's browser driver comes from npm: Debian's Node.js and npm, unless
# the machine has a Node.js of its own with npm.
if [ "$job" = web-test ] || [ "$job" = ci ]; then
  command -v npm >/dev/null || missing+=(nodejs npm)
fi
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing ${#missing[@]} missing packages ($job), with what they need: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || {
    echo "$0: run as root: apt-get install ${missing[*]}" >&2
    exit 1
  }
  sudo="sudo"
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
echo "apt: reading the package lists"
$sudo apt-get update -qq
# Through sudo too: no package may stop at a question. The count of packages
# set up is shown as it goes; a failure shows apt's last lines.
if ! $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q -o Dpkg::Use-Pty=0 "${missing[@]}" 2>&1 |
  tee "$log" | awk '/ newly installed/ { total = $3; printf "apt: %d packages to fetch and set up\n", total; fflush() }
                    /^Setting up / { n++; if (n % 25 == 0 || n == total) { printf "apt: %d of %d set up\n", n, total; fflush() } }'; then
  echo "$0: apt-get install failed; its last lines:" >&2
  tail -n 20 "$log" >&2
  exit 1
fi
