#!/usr/bin/env bash
# moskeralctl --family mouse and --family MousePad against the simulated mouse and pad: what the
# devices report, changes read back from their memory, and the refusals.
set -u
ctl=$1
source "$(dirname "$0")/../../support/ctl_test_lib.sh"

expect 0 "mouse info through the cable of mouse-both" "$ctl" --simulate mouse-both --family mouse info
contains "link: cable" "the cable is preferred"
contains "resolution: 200 to 8200 in 64 steps of 100" "scale from the information block"
contains "button 3 (mouse_key_forward): key position 5" "button found by its factory code"

expect 0 "dpi get through the receiver" "$ctl" --simulate mouse-receiver --family mouse dpi get
contains "active stage: 1" "factory active stage"
contains "stage 1: on, 1600 dpi (slider 14)" "factory stage"

expect 0 "dpi set" "$ctl" --simulate mouse-both --family mouse --json \
    dpi set --stage 2 --enable 1 --dpi 5200,700 --active 2
contains '"active" : 2' "active stage read back"
contains '"x" : 5200' "coarse step read back"
contains '"y" : 700' "Y read back"

expect 2 "the active stage stays on" "$ctl" --simulate mouse-wired --family mouse \
    dpi set --stage 1 --enable 0
contains "stays on" "reason given"
expect 2 "a stage that is off cannot be active" "$ctl" --simulate mouse-wired --family mouse \
    dpi set --stage 3 --active 3
expect 2 "dpi set without a stage" "$ctl" --simulate mouse-wired --family mouse dpi set --dpi 800
expect 2 "a bad resolution" "$ctl" --simulate mouse-wired --family mouse \
    dpi set --stage 0 --dpi 800,x
expect 3 "no mouse" "$ctl" --simulate keyboard-wired --family mouse dpi get
expect 1 "a receiver without its mouse" "$ctl" --simulate mouse-receiver,unlinked --family mouse \
    dpi get

expect 0 "report rate" "$ctl" --simulate mouse-wired --family mouse settings set --report-rate 1
contains "report-rate step: 1" "report rate read back"
expect 2 "report rate out of range" "$ctl" --simulate mouse-wired --family mouse \
    settings set --report-rate 5

expect 0 "pad lighting get" "$ctl" --simulate mousepad --family MousePad lighting get
contains "brightness: 3" "factory brightness"
contains "speed: 3" "factory speed, stored inverted"
expect 0 "pad lighting set" "$ctl" --simulate mousepad --family MousePad --json \
    lighting set --colour 00ff80 --speed 1 --brightness 4
contains '"colour" : "00FF80"' "colour read back"
contains '"speed" : 1' "speed read back"
contains '"brightness" : 4' "brightness read back"
expect 2 "a bad colour" "$ctl" --simulate mousepad --family MousePad lighting set --colour red

expect 0 "buttons dump" "$ctl" --simulate mouse-wired --family mouse keys dump
contains "3 mouse_key_forward 5 mouse:forward 10 10 00" "button, its key position and function"
expect 2 "the only primary button keeps its click" "$ctl" --simulate mouse-wired --family mouse \
    keys set 0 mouse:right
contains "cannot be reassigned" "reason given"
expect 0 "a second primary button" "$ctl" --simulate mouse-wired --family mouse \
    keys set mouse_key_forward mouse:left
contains "3 mouse_key_forward mouse:left" "the change"
expect 0 "the first primary button may go now" "$ctl" --simulate mouse-wired --family mouse \
    keys set 0 mouse:right
expect 2 "then the second is the last" "$ctl" --simulate mouse-wired --family mouse \
    keys set 3 default
expect 2 "an unknown button" "$ctl" --simulate mouse-wired --family mouse keys set 11 mouse:left

expect 0 "shooting data from the defaults" "$ctl" --family mouse shoot list --gun 2
contains "gun 2: 180 events" "a gun of thirty bullets"
expect 0 "shooting data to the mouse through its receiver" "$ctl" --simulate mouse-receiver \
    --family mouse shoot upload
contains "sent 2920 bytes" "the four guns in one table"
expect 2 "a gun beyond the four" "$ctl" --family mouse shoot list --gun 5
expect 2 "shooting data is the mouse's" "$ctl" --family keyboard shoot list

finish
