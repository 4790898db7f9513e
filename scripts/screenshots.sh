#!/usr/bin/env bash
# Takes the screenshots of the README and the AppStream metadata from the real program, under a
# private Xvfb with a simulated keyboard: docs/lighting.png and docs/system.png. Run it after
# changing the look (with the program built) and commit the pictures.
# usage: scripts/screenshots.sh [PROGRAM]
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/bin/dravun-moskeral}
[ -x "$program" ] || { echo "screenshots: build the program first ($program)" >&2; exit 1; }
for tool in Xvfb xdotool import; do
    command -v "$tool" >/dev/null ||
        { echo "screenshots: needs $tool (packages xvfb, xdotool, imagemagick)" >&2; exit 1; }
done

scratch=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

# Xvfb picks a free display itself and names it, so no other session's display is used.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || { echo "screenshots: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n 1 "$scratch/display")

mkdir -m 700 "$scratch/run"
export HOME=$scratch/home XDG_DATA_HOME=$scratch/data XDG_RUNTIME_DIR=$scratch/run
"$program" --simulate keyboard-both >"$scratch/program.log" 2>&1 &
pids+=($!)
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^DRAVUN MOSKERAL Device$' | head -n 1) ||
    { echo "screenshots: no window; the program said:" >&2; cat "$scratch/program.log" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"
sleep 2  # the device's first frames

shot() { # name
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage \
        -define png:exclude-chunks=date,time "docs/$1.png"
    echo "docs/$1.png"
}
click() { # x y within the window
    xdotool mousemove $((X + $1)) $((Y + $2)) click 1
    sleep 1
}

mkdir -p docs
shot lighting
click 927 88  # the "System" tab of the keyboard page
shot system
