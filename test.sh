#!/usr/bin/env bash
# Sets up what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs the whole test suite without a screen.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/steps.sh
scripts/install-deps.sh test
configure build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_SANITIZE=ON
build build-test
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# Leaks inside the system's D-Bus library (reached through SDL) are not ours.
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
echo "Testing: $(ctest --test-dir build-test -N | sed -n 's/^Total Tests: //p') tests on $(nproc) cores"
ctest --test-dir build-test --output-on-failure -j"$(nproc)"
