#!/usr/bin/env bash
# Builds the Debian package from the plain build folder (the one run.sh and test.sh use) and
# prints its path: build/dravun-moskeral_VERSION_ARCH.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
source scripts/configure.sh
configure build
cmake --build build -j "$(nproc)"
(cd build && cpack -G DEB) | sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p'
