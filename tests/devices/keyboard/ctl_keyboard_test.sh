#!/usr/bin/env bash
# moskeralctl lighting, settings and keys against the simulated keyboard: output, exit statuses,
# and changes that a later run on the other path reads back.
set -u
ctl=$1
source "$(dirname "$0")/../../support/ctl_test_lib.sh"

expect 0 "lighting get" "$ctl" --simulate keyboard-wired lighting get
contains "mode: 1" "factory mode"
contains "colour: FF0000" "factory colour"
contains "brightness: 4" "factory brightness"
contains "speed: 2" "factory speed"

expect 0 "lighting set through the receiver" "$ctl" --simulate "keyboard-receiver:$state" \
    lighting set --mode 6 --colour 0a0B0c --brightness 1 --speed 4 --direction 1
contains "mode: 6" "mode set"
contains "colour: 0A0B0C" "colour set"
expect 0 "lighting read back on the cable" "$ctl" --simulate "keyboard-wired:$state" --json \
    lighting get
contains '"brightness" : 1' "brightness kept"
contains '"speed" : 4' "speed kept"
contains '"direction" : 1' "direction kept"
expect 0 "a host-driven mode reads back as the program's mode" "$ctl" \
    --simulate keyboard-wired lighting set --mode 30
contains "mode: 30" "host mode kept"
expect 2 "lighting set with a brightness out of range" "$ctl" --simulate keyboard-wired \
    lighting set --brightness 5
expect 2 "lighting set with a bad colour" "$ctl" --simulate keyboard-wired \
    lighting set --colour 12345
expect 2 "lighting set with an unknown mode name" "$ctl" --simulate keyboard-wired \
    lighting set --mode sparkles-everywhere
for mode in 31 255 20 dark; do
    expect 2 "lighting set with mode $mode, which the effect list does not offer" "$ctl" \
        --simulate "keyboard-wired:$state" lighting set --mode "$mode"
    contains "effects: 0 off, 1 wave" "offered effects listed for mode $mode"
done
expect 0 "the mode after refused modes" "$ctl" --simulate "keyboard-wired:$state" lighting get
contains "mode: 6" "refused modes leave the keyboard's mode"
expect 2 "lighting without a verb" "$ctl" --simulate keyboard-wired lighting
expect 1 "lighting through an unlinked receiver" "$ctl" --simulate keyboard-receiver,unlinked \
    lighting get

expect 0 "settings get" "$ctl" --simulate keyboard-wired settings get
contains "polling rate option: 3" "factory polling"
expect 0 "settings set" "$ctl" --simulate "keyboard-wired:$state" settings set --polling 1 \
    --winlock 1 --sixkey 1
expect 0 "settings read back through the receiver" "$ctl" --simulate "keyboard-receiver:$state" \
    --json settings get
contains '"polling" : 1' "polling kept"
contains '"winlock" : 1' "win lock kept"
contains '"sixkey" : 1' "6-key kept"
expect 0 "lighting untouched by settings" "$ctl" --simulate "keyboard-wired:$state" lighting get
contains "colour: 0A0B0C" "colour survives a settings write"
expect 2 "settings set with polling 4" "$ctl" --simulate keyboard-wired settings set --polling 4
expect 2 "settings set with an unknown option" "$ctl" --simulate keyboard-wired settings set \
    --turbo 1

expect 0 "keys dump" "$ctl" --simulate keyboard-wired keys dump
contains "0 0 3 20 00 29" "escape's slot, light and function"
contains "120 " "factory macro keys listed"
expect 0 "keys dump as JSON" "$ctl" --simulate keyboard-receiver --json keys dump
contains '{ "function" : "20 00 29", "light" : 3, "position" : 0, "slot" : 0 }' "json row"
expect 2 "keys without dump" "$ctl" --simulate keyboard-wired keys
expect 3 "keys with no keyboard" "$ctl" keys dump

finish
