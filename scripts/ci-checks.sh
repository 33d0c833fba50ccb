#!/usr/bin/env bash
# The checks CI runs beside the sanitizer suite: a release build that treats every
# warning as an error, the player built and played without the recorder module,
# cppcheck failing on any finding, clang-format, and two builds of the Debian
# packages that must come out byte-identical.
set -euo pipefail
cd "$(dirname "$0")/.."

echo "== release build, warnings are errors"
cmake -S . -B build-werror -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-Werror -DCMAKE_C_FLAGS=-Werror >/dev/null
cmake --build build-werror -j"$(nproc)" >/dev/null

echo "== the player without FFmpeg: built with the recorder turned off, it plays, and --record says what to add"
cmake -S . -B build-player -DCMAKE_BUILD_TYPE=Release -DVELMORA_RECORDER=OFF -DVELMORA_TESTS=OFF \
  -DVELMORA_BENCH=OFF >/dev/null
cmake --build build-player --target velmora demo_data -j"$(nproc)" >/dev/null
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy build-player/velmora --fps 60 --end 1000
said=$(SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy build-player/velmora --record build-player/x.mkv 2>&1) && exit 1
[ "$(wc -l <<<"$said")" -eq 1 ] && grep -q "install-deps.sh record" <<<"$said" ||
  { echo "--record without the module said: $said"; exit 1; }
ldd build-player/velmora | grep -q libav && { echo "the player links FFmpeg"; exit 1; }

echo "== cppcheck"
# Passing a three-byte colour by value in the data generator is not a fault.
cppcheck -q --std=c++20 --enable=warning,performance,portability --error-exitcode=1 --inline-suppr \
  --suppress='passedByValue:tools/datagen/*' -I src -j"$(nproc)" src tools fuzz bench

echo "== clang-format"
# Every tracked source: the tree is kept formatted, so this is the changed files
# and no more work than finding them.
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

echo "== reproducible packages"
scripts/check-reproducible.sh

echo "ci checks passed"
