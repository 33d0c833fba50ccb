#!/usr/bin/env bash
# Sets up what is missing, builds the player and its data, and plays the demo.
# Arguments go to velmora (for instance: ./play.sh --window, or ./play.sh 640 480 16).
set -euo pipefail
cd "$(dirname "$0")"
. scripts/steps.sh
scripts/install-deps.sh play
configure build -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF
# The recorder module comes with the player when FFmpeg's files are there
# (scripts/install-deps.sh record).
build build --target velmora demo_data
# Without three mode words the demo plays at 640 x 480 x 32, where all of it
# shows (the program's own default, 320 x 200, cuts the power-on screen).
exec build/velmora --default-mode 640x480x32 "$@"
