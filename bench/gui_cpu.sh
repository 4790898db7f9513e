#!/usr/bin/env bash
# Processor time of the program with the keyboard page on screen and host-driven frames streamed
# to the simulated keyboard: the whole process and each of its threads over a measured interval,
# from /proc/PID/stat and /proc/PID/task/TID/stat. The light thread ("kbd-light") should stay
# under 0.5 % of one core.
#
# usage: bench/gui_cpu.sh [BUILD-DIR] [SECONDS] [MODE]
#   BUILD-DIR  where bin/dravun-moskeral and bin/moskeralctl are (default: build)
#   SECONDS    length of the measured interval (default: 10)
#   MODE       the keyboard's effect number (default: 29, the audio mode, streamed every tick)
# Runs under $DISPLAY when set, else under an Xvfb of its own. All files live in a temporary
# folder; the user's own data are not touched.
set -euo pipefail

build=${1:-build}
seconds=${2:-10}
mode=${3:-29}
program=$build/bin/dravun-moskeral
ctl=$build/bin/moskeralctl
light_goal_percent=0.5

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

export XDG_DATA_HOME=$work/data
export XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
simulated="keyboard-wired:$work/keyboard.state"

if [[ -z "${DISPLAY:-}" ]]; then
    display=:$((90 + RANDOM % 100))
    Xvfb "$display" -screen 0 1400x1000x24 >/dev/null 2>&1 &
    pids+=($!)
    export DISPLAY=$display
    sleep 1
fi

# The keyboard runs the host-driven mode, and the profile the program opens chooses it.
"$ctl" --simulate "$simulated" lighting set --mode "$mode" --brightness 4 >/dev/null
"$ctl" --family keyboard profile list >/dev/null
python3 - "$XDG_DATA_HOME/DRAVUN MOSKERAL Device/keyboard" "$mode" <<'PY'
import json, os, sys
folder, mode = sys.argv[1], int(sys.argv[2])
with open(os.path.join(folder, "ProfileList.ini"), encoding="utf-8") as f:
    entries = json.load(f)
chosen = entries["profilelist"][entries.get("profileselect", 0)]["profileUUID"]
path = os.path.join(folder, chosen + ".Json")
with open(path, encoding="utf-8") as f:
    profile = json.load(f)
profile["Device"][0]["LightInfo"]["SelectItem"] = mode
profile["Device"][0]["LightInfo"]["Light"] = 4
with open(path, "w", encoding="utf-8") as f:
    json.dump(profile, f, indent=3, sort_keys=True)
    f.write("\n")
PY

"$program" --simulate "$simulated" >"$work/program.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")
sleep 3
# A second start brings the running window to the front, with the keyboard page selected.
timeout 10 "$program" --simulate "$simulated" >/dev/null 2>&1 || true
sleep 2

# "TID NAME TICKS" for the process (TID 0) and each thread; ticks = user + system time.
sample() {
    awk '{ sub(/^[^(]*\(/, ""); name = $0; sub(/\).*/, "", name); sub(/^.*\) /, "");
           print name "\t" ($12 + $13) }' "/proc/$program_pid/stat" | sed 's/^/0\t/'
    for task in /proc/"$program_pid"/task/*; do
        local tid=${task##*/}
        awk -v tid="$tid" '{ sub(/^[^(]*\(/, ""); name = $0; sub(/\).*/, "", name);
                             sub(/^.*\) /, ""); print tid "\t" name "\t" ($12 + $13) }' \
            "$task/stat" 2>/dev/null || true
    done
}

ticks_per_second=$(getconf CLK_TCK)
sample >"$work/before"
sleep "$seconds"
sample >"$work/after"
kill -0 "$program_pid"

echo "processor time over ${seconds} s, percent of one core (mode $mode):"
awk -F'\t' -v hz="$ticks_per_second" -v secs="$seconds" -v goal="$light_goal_percent" '
    NR == FNR { before[$1] = $3; next }
    ($1 in before) {
        percent = ($3 - before[$1]) * 100 / hz / secs
        label = $1 == 0 ? "process" : $2 " (" $1 ")"
        if ($1 == 0 || percent > 0 || $2 == "kbd-light") {
            printf "  %-32s %6.2f %%\n", label, percent
        }
        if ($2 == "kbd-light") { light = percent; found = 1 }
    }
    END {
        if (!found) { print "no light thread found"; exit 2 }
        printf "light thread: %.2f %% (goal under %.1f %%)\n", light, goal
        exit light < goal ? 0 : 1
    }' "$work/before" "$work/after"
