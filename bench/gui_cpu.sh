#!/usr/bin/env bash
# Processor time of the program with the keyboard page in a given state and the keyboard running
# an effect: the whole process and each of its threads over a measured interval, from
# /proc/PID/stat and /proc/PID/task/TID/stat. The light thread ("kbd-light") should stay under
# 0.5 % of one core, and the whole process under the goal of the window's state.
#
# usage: bench/gui_cpu.sh [BUILD-DIR] [SECONDS] [MODE] [STATE]
#   BUILD-DIR  where bin/dravun-moskeral and bin/moskeralctl are (default: build)
#   SECONDS    length of the measured interval (default: 10)
#   MODE       the keyboard's effect number (default: 29, the audio mode, streamed every tick;
#              1 is the wave, which changes every key of the picture on every frame)
#   STATE      shown      the lighting tab with its animated picture (goal 0.7 %)
#              tab        the system tab: the picture stands still (goal 0.3 %)
#              minimised  minimised with the window's own button (goal 0.2 %)
#              unmapped   the window unmapped behind the program's back, as a desktop does for
#                         another workspace: not exposed (goal 0.2 %)
#              recording  the macro tab recording a new macro, no input arriving: the pulsing
#                         Stop button and the idle recorder (goal 0.3 %)
#   The pointer is moved off the window before measuring. With GUI_CPU_SHOT=FILE.png set, the
#   screen is saved to FILE.png when the measured interval starts.
# BUILD-DIR/bench/paint_floor measures a bare Qt window painting an area of the picture's size
# 20 times a second: the least the "shown" state can cost on the same machine and display.
# Runs under $DISPLAY when set, else under an Xvfb of its own. All files live in a temporary
# folder; the user's own data are not touched.
set -euo pipefail

build=${1:-build}
seconds=${2:-10}
mode=${3:-29}
state=${4:-shown}
program=$build/bin/dravun-moskeral
ctl=$build/bin/moskeralctl
light_goal_percent=0.5
case "$state" in
    shown) process_goal_percent=0.7 ;;
    tab | recording) process_goal_percent=0.3 ;;
    minimised | unmapped) process_goal_percent=0.2 ;;
    *)
        echo "unknown state: $state" >&2
        exit 2
        ;;
esac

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
# Reading the list creates nothing: a created profile brings the list and is the one selected.
"$ctl" --family keyboard profile create Bench >/dev/null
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
sleep 1

# Controls are reached by their place in the main layout (a 1000 x 640 window): the page area
# starts at (180, 56) and the page's tab options end at its right inset.
window=$(xdotool search --onlyvisible --pid "$program_pid" | head -n 1)
click() {
    xdotool mousemove --window "$window" "$1" "$2" click 1
    sleep 0.3
}
case "$state" in
    shown) click 622 89 ;;         # "deng_Op_tab", already selected: the click activates
    tab) click 928 89 ;;           # "system_Op_tab"
    minimised) click 932 28 ;;     # "minbtn"
    unmapped) xdotool windowunmap "$window" ;;
    recording)
        click 843 88       # "macro_Op_tab"
        click 258 556      # "macro_btn_name_add"
        sleep 0.5
        click 621 390      # its question's confirm button, over the window's middle
        click 505 176      # "macro_btn_starredio"
        ;;
esac
xdotool mousemove 0 0
sleep 2
if [[ -n "${GUI_CPU_SHOT:-}" ]]; then
    import -window root "$GUI_CPU_SHOT"
fi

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

echo "processor time over ${seconds} s, percent of one core (mode $mode, $state):"
awk -F'\t' -v hz="$ticks_per_second" -v secs="$seconds" -v goal="$light_goal_percent" \
    -v process_goal="$process_goal_percent" '
    NR == FNR { before[$1] = $3; next }
    ($1 in before) {
        percent = ($3 - before[$1]) * 100 / hz / secs
        label = $1 == 0 ? "process" : $2 " (" $1 ")"
        if ($1 == 0 || percent > 0 || $2 == "kbd-light") {
            printf "  %-32s %6.2f %%\n", label, percent
        }
        if ($2 == "kbd-light") { light = percent; found = 1 }
        if ($1 == 0) { process = percent }
    }
    END {
        if (!found) { print "no light thread found"; exit 2 }
        printf "light thread: %.2f %% (goal under %.1f %%)\n", light, goal
        printf "process: %.2f %% (goal at most %.1f %%)\n", process, process_goal
        exit light < goal && process <= process_goal ? 0 : 1
    }' "$work/before" "$work/after"
