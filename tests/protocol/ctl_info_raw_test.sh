#!/usr/bin/env bash
# moskeralctl info and raw against the simulated keyboard: output, exit statuses, state file.
set -u
ctl=$1
source "$(dirname "$0")/../support/ctl_test_lib.sh"

expect 0 "info on the cable" "$ctl" --simulate keyboard-wired info
contains "key slots: 128" "info key slots"
contains "link: cable" "info link"
contains "battery: 85%" "info battery"
contains "release number: 1.02" "info release"
expect 0 "info through the receiver" "$ctl" --simulate keyboard-receiver info
contains "link: receiver" "receiver link"
expect 0 "info prefers the cable" "$ctl" --simulate keyboard-both --json info
contains '"link" : "cable"' "json link"
expect 1 "info while the receiver has no keyboard" "$ctl" --simulate keyboard-receiver,unlinked info
contains "-101" "not linked code"
expect 1 "info without an answer" "$ctl" --simulate keyboard-wired,no-answer=1 info
expect 3 "info with no keyboard" "$ctl" info
expect 2 "info with arguments" "$ctl" --simulate keyboard-wired info extra
expect 3 "info of a family with no product" "$ctl" --simulate keyboard-wired --family mouse info
contains "no mouse found" "family named"
expect 2 "info of an unknown family" "$ctl" --simulate keyboard-wired --family toaster info

expect 0 "raw battery read" "$ctl" --simulate keyboard-wired raw 1a 06
contains "04 75 00 1a   06 00 00 00   55 00" "raw answer layout"
contains "result: 1 (success)" "raw result"
expect 1 "raw unknown command" "$ctl" --simulate keyboard-wired raw 0x44
contains "result: -102" "raw rejected"
expect 2 "raw without code" "$ctl" --simulate keyboard-wired raw
expect 2 "raw with a bad byte" "$ctl" --simulate keyboard-wired raw 06 100
expect 0 "raw traced" "$ctl" --simulate keyboard-wired --trace raw 01
contains "命令" "trace request title"
contains "04 01 00 01   00 00 00 00" "trace request bytes"
contains "返回" "trace answer title"

expect 0 "raw write kept in the state file" "$ctl" --simulate "keyboard-wired:$state" raw 06 01 02 00 00 07
expect 0 "raw read in a later run" "$ctl" --simulate "keyboard-receiver:$state" raw 05 01 02 00
contains "04 0f 00 05   01 02 00 00   07 00" "state kept between runs"

finish
