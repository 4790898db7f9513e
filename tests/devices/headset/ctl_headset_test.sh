#!/usr/bin/env bash
# moskeralctl --family HD against the simulated headset: equaliser presets and custom presets
# kept in the headset's profile, levels and switches as the audio chip takes them, the voice
# changer, the lighting block, and the refusals.
set -u
ctl=$1
source "$(dirname "$0")/../../support/ctl_test_lib.sh"
hd() { "$ctl" --simulate headset --family HD "$@"; }

expect 0 "eq get on a fresh profile" hd eq get
contains "preset: 5" "the default profile's preset"
expect 0 "eq set a preset" hd eq set 10
contains "bands: -3,4,10,0,-11,3,9,13,6,0" "preset 10's bands"
expect 0 "the preset stays in the profile" hd eq get
contains "preset: 10" "read back from the profile"

expect 0 "eq save" hd eq save Bass --bands 8,6,4,0,0,0,0,0,0,-2
contains "preset: 13 (custom)" "the saved preset is in use"
contains "* Bass" "and selected"
expect 2 "a duplicate name" hd eq save bass
contains "exists" "reason given"
expect 0 "eq set --bands changes the selected custom preset" hd --json eq set \
    --bands 1,1,1,1,1,1,1,1,1,1
contains '"bands" : [ 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 ]' "bands read back"
expect 0 "a second custom preset" hd eq save Voice --bands 0,0,0,3,5,5,3,0,0,0
expect 0 "eq set by custom name" hd eq set Bass
contains "bands: 1,1,1,1,1,1,1,1,1,1" "the first preset's own values"
expect 0 "eq delete the first" hd eq delete Bass
contains "* Voice" "the remaining preset is selected"
contains "bands: 0,0,0,3,5,5,3,0,0,0" "with its own values"
expect 0 "eq delete the last" hd eq delete Voice
contains "preset: 1" "preset 1 follows"
contains "custom presets: 0 of 20" "no name is left"
for i in $(seq 1 20); do
    "$ctl" --simulate headset --family HD eq save "p$i" >/dev/null 2>&1
done
expect 2 "a 21st custom preset" hd eq save p21
contains "20 custom presets" "reason given"

expect 2 "bands out of range" hd eq save Loud --bands 21,0,0,0,0,0,0,0,0,0
expect 2 "nine bands" hd eq save Short --bands 0,0,0,0,0,0,0,0,0
expect 2 "an unknown preset" hd eq set 14

expect 0 "mic set" hd mic set --level 40 --mute 1
contains "level: 40" "level taken"
contains "muted: 1" "muted"
contains "now: 4.80 dB" "the chip's dB for 40 of -12..30 dB"
expect 2 "mic level out of range" hd mic set --level 101
expect 2 "mic set without options" hd mic set
expect 0 "monitor set" hd --json monitor set --level 100 --mute 0
contains '"decibels" : "12.00"' "monitoring at its top"
contains '"muted" : 0' "monitoring on"

expect 0 "voice set" hd voice set --enable 1 --effect 3
contains "voice changer: on" "switched on"
contains "effect: 3" "effect chosen"
expect 2 "voice effect out of range" hd voice set --effect 7

expect 0 "lighting on the headset" hd lighting set --effect 2 --speed 1
contains "effect: 2" "effect read back"
contains "speed: 1" "speed read back"

expect 3 "no headset" "$ctl" --family HD mic get
expect 2 "audio commands are the headset's" "$ctl" --simulate headset --family mouse eq get
finish
