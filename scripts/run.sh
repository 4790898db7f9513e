#!/usr/bin/env bash
# Builds the program and runs it. With no real keyboard plugged in, a simulated one stands in.
# The simulated keyboard keeps its memory in a state file, as a real keyboard keeps its
# settings: $XDG_STATE_HOME/dravun-moskeral/simulated-keyboard.bin (~/.local/state/... when
# XDG_STATE_HOME is not set); delete the file for a factory-fresh keyboard. Extra arguments go
# to the program; --help names the state file and lists the program's options.
# MOSKERAL_RUN_NO_BUILD=1 runs what is built, without installing packages or building.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${MOSKERAL_RUN_NO_BUILD:-0}" != 1 ]; then
    bash scripts/install-deps.sh
    source scripts/configure.sh
    configure build
    cmake --build build -j "$(nproc)"
fi

state_home=${XDG_STATE_HOME:-}
case $state_home in
/*) ;;
*) state_home=$HOME/.local/state ;;
esac
state_file=$state_home/dravun-moskeral/simulated-keyboard.bin

for arg in "$@"; do
    if [ "$arg" = --help ] || [ "$arg" = -h ]; then
        echo "usage: bash scripts/run.sh [PROGRAM OPTION]..."
        echo "Without a real keyboard, a simulated one stands in; its memory is kept in"
        echo "  $state_file"
        echo "(delete it for a factory-fresh keyboard)."
        echo
        exec build/bin/dravun-moskeral --help
    fi
done

args=("$@")
if ! build/bin/moskeralctl list --json 2>/dev/null | grep -q '"entry" : [0-9]'; then
    mkdir -p "$(dirname "$state_file")"
    args=(--simulate "keyboard-wired:$state_file" "${args[@]}")
fi
if [ -x build/bin/dravun-moskeral ]; then
    exec build/bin/dravun-moskeral "${args[@]}"
fi
exec build/bin/moskeralctl list "${args[@]}"
