#!/usr/bin/env bash
# Builds velmora_<version>_amd64.deb (the player) and velmora-record_<version>_amd64.deb
# (the recorder module, which brings FFmpeg) in build-deb/: a release build,
# installed under /usr, each package's Depends worked out from its shared
# libraries by dpkg-shlibdeps. Reproducible: two builds of one commit, in any
# folder at any time, make byte-identical packages (every date is the last
# commit's, SOURCE_DATE_EPOCH; no build paths in the binaries).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh deb
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || echo 0)
fi
export SOURCE_DATE_EPOCH
cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DVELMORA_TESTS=OFF \
  -DVELMORA_BENCH=OFF -DVELMORA_DEBIAN_DOCS=ON >/dev/null
cmake --build build-deb -j"$(nproc)" >/dev/null
(cd build-deb && rm -f velmora*.deb && cpack -G DEB >/dev/null)
ls build-deb/velmora_*.deb build-deb/velmora-record_*.deb
