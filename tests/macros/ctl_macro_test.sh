#!/usr/bin/env bash
# moskeralctl macro: the library operations on a scratch data folder, and a recording from an
# Xvfb of the test's own with keys and clicks sent by xdotool.
set -u
ctl=$1
source "$(dirname "$0")/../support/ctl_test_lib.sh"
export XDG_DATA_HOME=$scratch/data

expect 0 "new macro without a name" "$ctl" macro new
contains "macro_1" "first free name"
expect 0 "new macro with a name" "$ctl" macro new Combo
expect 2 "a taken name, in other letter case" "$ctl" macro new COMBO
contains "exists" "says why"
expect 0 "rename" "$ctl" macro rename combo Greeting
expect 2 "rename to a blank name" "$ctl" macro rename Greeting "  "
expect 2 "rename a macro that is not there" "$ctl" macro rename Nothing Other

cat > "$scratch/Greeting.mac" <<'MAC'
{ "Events" : [ { "Type" : 10, "Button" : 4, "Action" : "down", "Delay" : "70000" },
               { "Type" : 10, "Button" : 4, "Action" : "up", "Delay" : 0 } ] }
MAC
expect 0 "import" "$ctl" macro import "$scratch/Greeting.mac"
contains "Greeting_1" "import suffix"
expect 1 "import of something that is no macro" "$ctl" macro import /etc/hostname
expect 0 "list as JSON" "$ctl" --json macro list
contains '"name" : "Greeting_1"' "imported name"
contains '"events" : 2' "imported events counted"
contains '"Guid"' "guid listed"
expect 0 "show as stored" "$ctl" --json macro show greeting_1
contains '"Delay" : "70000"' "stored text kept"
expect 0 "show as text" "$ctl" macro show Greeting_1
contains "type 10 button 4 down delay 65535" "clamped in the text form"
expect 0 "export" "$ctl" macro export Greeting_1 "$scratch/out.mac"
cmp -s "$scratch/Greeting.mac" "$scratch/out.mac" || { echo "FAIL: export is no copy"; failures=$((failures + 1)); }
expect 0 "delete" "$ctl" macro delete macro_1
expect 0 "list after delete" "$ctl" macro list
contains "0 Greeting (0 events" "later macros move down"
expect 2 "delete what is not there" "$ctl" macro delete macro_1
expect 2 "unknown action" "$ctl" macro fly
expect 2 "macros of the headset" "$ctl" --family HD macro list

expect 3 "record from an unknown source" "$ctl" macro record Rec --source bogus --seconds 1
contains "unknown input source" "names the problem"
expect 3 "record from X without a display" env -u DISPLAY "$ctl" macro record Rec \
    --source x11 --seconds 1
contains "DISPLAY" "says what is missing"
expect 2 "record with a bad duration" "$ctl" macro record Rec --seconds soon

# A real recording: the keys and clicks come from another X client while the command runs.
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
    Xvfb -displayfd 5 -screen 0 640x480x24 -nolisten tcp 5>"$scratch/display" 2>/dev/null &
    xvfb=$!
    for _ in $(seq 50); do [ -s "$scratch/display" ] && break; sleep 0.1; done
    display=:$(head -n1 "$scratch/display")
    DISPLAY=$display "$ctl" macro record Rec --seconds 4 >"$scratch/record.out" 2>&1 &
    recording=$!
    # Input is sent once the command says it records.
    for _ in $(seq 50); do grep -q '^recording' "$scratch/record.out" && break; sleep 0.1; done
    DISPLAY=$display xdotool type --delay 80 hi
    DISPLAY=$display xdotool mousemove 10 10 click 1
    wait "$recording"
    status=$?
    kill "$xvfb"; wait "$xvfb" 2>/dev/null
    [ "$status" -eq 0 ] || { echo "FAIL: record exit $status"; cat "$scratch/record.out"; failures=$((failures + 1)); }
    expect 0 "the recording is saved" "$ctl" --json macro list
    contains '"events" : 6' "h, i and a click: down and up each"
    expect 0 "the recorded rows" "$ctl" macro show Rec
    contains "type 10 button 11 down" "h pressed"
    contains "type 1 button 1 up delay 0" "the click last, waiting for nothing"
else
    echo "skipped the recording: Xvfb or xdotool missing"
fi
finish
