#!/usr/bin/env bash
# moskeralctl keys set KEY macro:NAME against the simulated keyboard: the macro reaches the
# keyboard's macro area before the key table, and the key plays the macro's slot.
set -u
ctl=$1
source "$(dirname "$0")/../support/ctl_test_lib.sh"

# The keyboard's macro area as hexadecimal bytes: the image ends with it and the 6 status bytes.
macro_area() { # count
    python3 -c 'import sys
data = open(sys.argv[1], "rb").read()
area = data[-6 - 16384:-6]
print(area[:int(sys.argv[2])].hex(" "))' "$state" "$1"
}

cat > "$scratch/Hello.mac" <<'MAC'
{ "Events" : [ { "Type" : 10, "Button" : 4, "Action" : "down", "Delay" : "50" },
               { "Type" : 10, "Button" : 4, "Action" : "up", "Delay" : "0" },
               { "Type" : 1, "Button" : 1, "Action" : "down", "Delay" : "300" },
               { "Type" : 1, "Button" : 1, "Action" : "up", "Delay" : "0" } ] }
MAC
# Reading creates no profile: one is made first.
expect 0 "a profile to hold the keys" "$ctl" profile create First
expect 0 "a first macro no key plays" "$ctl" macro new Unused
expect 0 "import the macro" "$ctl" macro import "$scratch/Hello.mac"

expect 2 "a macro the library lacks" "$ctl" --simulate "keyboard-wired:$state" \
    keys set f5 macro:Goodbye
contains "no macro named 'Goodbye'" "names the macro"
expect 2 "an unknown play mode" "$ctl" --simulate "keyboard-wired:$state" \
    keys set f5 macro:Hello,forever
contains "once|repeat|hold" "names the modes"
expect 2 "a repeat count of zero" "$ctl" --simulate "keyboard-wired:$state" \
    keys set f5 macro:Hello,0

expect 0 "assign the macro three times over" "$ctl" --simulate "keyboard-wired:$state" \
    keys set f5 macro:hello,3
contains "5 f5 macro:Hello,3" "shown with the library's name"
# Slot 0, though the macro is the library's second: only played macros are sent.
expect 0 "dump through the receiver" "$ctl" --simulate "keyboard-receiver:$state" keys dump
contains " f5 " "f5 listed"
grep -Eq '^5 f5 .* 71 00 03$' <<<"$last" ||
    { echo "FAIL: f5 does not play slot 0 three times:"; grep ' f5 ' <<<"$last"; failures=$((failures + 1)); }
# One macro, four events: 16 + 6 + 16 = 38 bytes, its record at 18.
want="aa 55 26 00 01 00 00 00 00 00 00 00 00 00 00 00 12 00 04 00 00 00 32 00 8a 04 00 00 0a 04 2c 01 81 01 00 00 01 01"
got=$(macro_area 38)
[ "$got" = "$want" ] || { echo "FAIL: macro area"; echo " got  $got"; echo " want $want"; failures=$((failures + 1)); }

expect 0 "a second key on the same macro, played while held" "$ctl" \
    --simulate "keyboard-wired:$state" keys set f6 macro:Hello,hold
expect 0 "dump after the second key" "$ctl" --simulate "keyboard-wired:$state" keys dump
grep -Eq '^6 f6 .* 70 00 02$' <<<"$last" ||
    { echo "FAIL: f6 does not hold slot 0"; failures=$((failures + 1)); }
[ "$(macro_area 6)" = "aa 55 26 00 01 00" ] ||
    { echo "FAIL: one macro sent once, whatever number of keys plays it"; failures=$((failures + 1)); }
finish
