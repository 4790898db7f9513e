#!/usr/bin/env bash
# moskeralctl music: the styles come from the default on first use, set and select change only
# what they name, and out-of-range styles or levels are refused without touching the file.
set -u
ctl=$1
source "$(dirname "$0")/../support/ctl_test_lib.sh"
file="$XDG_DATA_HOME/DRAVUN MOSKERAL Device/AudioFile.json"

expect 0 "list from the default" "$ctl" music list
contains "*1 Bass  red 9 green 3 blue 1" "the default's first style, selected"
expect 0 "set style 2" "$ctl" music set 2 0 5 9 Mine
contains " 2 Mine  red 0 green 5 blue 9" "style 2 changed"
contains "*1 Bass  red 9 green 3 blue 1" "style 1 untouched"
expect 0 "select style 4" "$ctl" --json music select 4
contains '"selected" : 4' "style 4 selected"
before=$(cat "$file")
expect 2 "a fifth style" "$ctl" music set 5 1 1 1
expect 2 "a level above 9" "$ctl" music set 1 10 1 1
expect 2 "no style" "$ctl" music select
[ "$(cat "$file")" = "$before" ] || { echo "FAIL: a refused command changed the file"; failures=$((failures + 1)); }
finish
