#!/usr/bin/env bash
# Builds the program and runs it. With no real keyboard plugged in, a simulated one stands in.
# Extra arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
source scripts/configure.sh
configure build
cmake --build build -j "$(nproc)"

args=("$@")
if ! build/bin/moskeralctl list --json 2>/dev/null | grep -q '"entry" : [0-9]'; then
    args=(--simulate keyboard-wired "${args[@]}")
fi
if [ -x build/bin/dravun-moskeral ]; then
    exec build/bin/dravun-moskeral "${args[@]}"
fi
exec build/bin/moskeralctl list "${args[@]}"
