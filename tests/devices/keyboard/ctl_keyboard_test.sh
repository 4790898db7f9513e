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

expect 0 "settings set the W flag and the repeat settings" "$ctl" --simulate "keyboard-wired:$state" \
    settings set --wflag 1 --repeat-rate 20 --repeat-delay 3
expect 0 "settings read back" "$ctl" --simulate "keyboard-receiver:$state" settings get
contains "W flag: 1" "W flag kept by the keyboard"
contains "repeat rate: 20" "repeat rate kept in the profile"
contains "repeat delay option: 3 (1000 ms)" "repeat delay kept in the profile"
expect 2 "settings set with a repeat rate out of range" "$ctl" --simulate keyboard-wired \
    settings set --repeat-rate 32

expect 0 "keys dump" "$ctl" --simulate keyboard-wired keys dump
contains "0 esc 0 3 esc 20 00 29" "escape's name, slot, light, function and bytes"
contains "120 " "factory macro keys listed"
expect 0 "keys dump as JSON" "$ctl" --simulate keyboard-receiver --json keys dump
contains '"raw" : "20 00 29"' "json bytes"
contains '"text" : "esc"' "json text"
contains '"light" : 3' "json light"
expect 2 "keys without dump" "$ctl" --simulate keyboard-wired keys
expect 3 "keys with no keyboard" "$ctl" keys dump

# One key of every category: set, sent to the keyboard, and read back from its key table in the
# same text, on the other path.
while read -r key position function bytes; do
    expect 0 "keys set $key $function" "$ctl" --simulate "keyboard-wired:$state" \
        keys set "$key" "$function"
    expect 0 "keys dump after setting $key" "$ctl" --simulate "keyboard-receiver:$state" keys dump
    contains " $function $bytes" "$key holds $function"
    awk -v p="$position" -v k="$key" -v f="$function" -v b="$bytes" \
        '$1 == p && $2 == k && $5 == f && $6 " " $7 " " $8 == b { found = 1 }
         END { exit !found }' <<<"$last" ||
        { echo "FAIL: row of $key: no '$function $bytes'"; failures=$((failures + 1)); }
done <<'TABLE'
esc 0 ctrl+shift+f5 20 03 3E
f1 1 mouse:back 10 08 00
f2 2 swing:right,4,2,3 11 23 84
f3 3 wheel:down 12 00 FF
f4 4 dpi:cycle 13 03 00
f5 5 fire:left,50,2 14 32 02
f6 6 media:play 30 CD 00
f7 7 system:sleep 40 02 00
f8 8 disabled 00 00 00
f9 9 rctrl+c 20 10 06
f10 10 raw:a00200 A0 02 00
TABLE
expect 0 "a key set by its position" "$ctl" --simulate "keyboard-wired:$state" keys set 11 Alt+Tab
contains "11 f11 alt+tab" "position 11 is F11"
expect 0 "keys reset one key" "$ctl" --simulate "keyboard-wired:$state" keys reset f1
expect 0 "dump after resetting f1" "$ctl" --simulate "keyboard-wired:$state" keys dump
contains "1 f1 1 " "f1 listed"
contains " f1 20 00 3A" "f1 back to its own function"
contains " media:play 30 CD 00" "other keys keep theirs"
expect 2 "an invalid function is refused" "$ctl" --simulate "keyboard-wired:$state" \
    keys set f6 media:louder
contains "media:play|next|prev|mute|volup|voldown" "the refusal names what was expected"
expect 2 "an unknown key is refused" "$ctl" --simulate "keyboard-wired:$state" keys set hyper a
expect 2 "a position beyond the keys is refused" "$ctl" --simulate "keyboard-wired:$state" \
    keys set 126 a
expect 0 "dump after the refusals" "$ctl" --simulate "keyboard-wired:$state" keys dump
contains " media:play 30 CD 00" "nothing written by a refused set"
expect 0 "keys set default" "$ctl" --simulate "keyboard-wired:$state" keys set f6 default
expect 0 "keys reset every key" "$ctl" --simulate "keyboard-wired:$state" keys reset
expect 0 "dump after resetting every key" "$ctl" --simulate "keyboard-wired:$state" keys dump
contains "0 esc 0 3 esc 20 00 29" "escape back to itself"
contains " f6 20 00 3F" "f6 back to itself"

# Selecting a profile applies it: key table, settings record and the profile's own values.
expect 0 "profile create" "$ctl" --simulate "keyboard-wired:$state" profile create Gaming
expect 0 "profile select Gaming" "$ctl" --simulate "keyboard-wired:$state" profile select Gaming
contains "profile 'Gaming' applied to the keyboard" "applied"
expect 0 "a key set in Gaming" "$ctl" --simulate "keyboard-wired:$state" keys set f12 media:mute
expect 0 "profile select Profile1" "$ctl" --simulate "keyboard-wired:$state" profile select Profile1
expect 0 "dump with Profile1" "$ctl" --simulate "keyboard-receiver:$state" keys dump
contains " f12 20 00 45" "Profile1's f12 on the keyboard"
expect 0 "settings with Profile1" "$ctl" --simulate "keyboard-receiver:$state" settings get
contains "W flag: 1" "Profile1 kept the W flag written with it"
expect 0 "profile select Gaming again" "$ctl" --simulate "keyboard-wired:$state" \
    profile select gaming
expect 0 "dump with Gaming" "$ctl" --simulate "keyboard-receiver:$state" keys dump
contains " media:mute 30 E2 00" "Gaming's f12 on the keyboard"
expect 0 "settings with Gaming" "$ctl" --simulate "keyboard-receiver:$state" settings get
contains "W flag: 0" "Gaming's W flag on the keyboard"
contains "repeat rate: 31" "Gaming's repeat rate"
expect 0 "profile list" "$ctl" profile list
contains "* Gaming" "Gaming selected"
expect 1 "profile select of an unknown name" "$ctl" --simulate "keyboard-wired:$state" \
    profile select Nothing
expect 3 "profile select without a keyboard changes nothing" "$ctl" profile select Profile1
expect 0 "profile list after the refusal" "$ctl" profile list
contains "* Gaming" "selection unchanged"

# Per-key colours: painted keys switch the keyboard to its custom colours, are kept in the
# profile and read back from the keyboard's page; refused input sends nothing.
expect 0 "lighting modes" "$ctl" lighting modes
contains '11 color_cycle "Color cycle"' "number, name and the window's name"
expect 0 "a mode by the name the window shows" "$ctl" --simulate "keyboard-wired:$state" \
    lighting set --mode "Color cycle" --colours 7
contains "mode: 11 (color_cycle)" "window name taken"
contains "multi-colour: 1" "seven colours on"
# The user's own effects follow the built-in ones: listed, chosen by name, the keyboard given the
# effect-list mode and the profile the effect's number.
library="$scratch/data/DRAVUN MOSKERAL Device/keyboard"
mkdir -p "$library"
printf '%s' '{"LightInfo": [[{"LightName": "Dusk", "Guid": "dusk"},
                           {"LightName": "Sunrise", "Guid": "sunrise"}]]}' \
    >"$library/tevro_light.config"
expect 0 "lighting modes with user effects" "$ctl" lighting modes
contains '32 Sunrise "Sunrise"' "user effect after the built-in ones"
expect 0 "a user effect by name" "$ctl" --simulate "keyboard-wired:$state" \
    lighting set --mode sunrise
contains "mode: 32 (Sunrise)" "user effect chosen"
expect 0 "the keyboard holds the effect-list mode" "$ctl" --simulate "keyboard-wired:$state" \
    lighting get
contains "mode: 28" "effect-list mode on the keyboard"
expect 0 "the profile keeps the user effect" "$ctl" profile show
contains "light effect 32" "user effect stored"
expect 2 "a user effect the library lacks" "$ctl" --simulate "keyboard-wired:$state" \
    lighting set --mode 33
expect 2 "a direction beyond the two" "$ctl" --simulate keyboard-wired lighting set --direction 2
expect 0 "lighting keys set" "$ctl" --simulate "keyboard-wired:$state" \
    lighting keys set esc=FF0000,w=00ff00 11=0000FF
contains "3 keys painted" "three keys"
expect 0 "lighting keys get through the receiver" "$ctl" \
    --simulate "keyboard-receiver:$state" lighting keys get
contains "0 esc 3 FF0000" "esc red at its light"
contains "44 w 80 00FF00" "w green"
contains "11 f11 58 0000FF" "f11 by its position"
contains "1 f1 8 000000" "unpainted keys dark"
expect 0 "custom mode set" "$ctl" --simulate "keyboard-wired:$state" lighting get
contains "mode: 19 (custom)" "keys set switches to the custom colours"
for bad in "esc=FF000" "esc=GG0000" "hyper=FF0000" "esc" "--all 12345" "--off now"; do
    # shellcheck disable=SC2086 # the case is several words
    expect 2 "keys set $bad is refused" "$ctl" --simulate "keyboard-wired:$state" \
        lighting keys set $bad
done
expect 0 "keys after refusals" "$ctl" --simulate "keyboard-wired:$state" --json lighting keys get
contains '"colour" : "FF0000"' "nothing sent by a refused paint"
contains '"light" : 3' "json light index"
expect 0 "every key one colour" "$ctl" --simulate "keyboard-wired:$state" \
    lighting keys set --all 102030
expect 0 "keys after --all" "$ctl" --simulate "keyboard-wired:$state" lighting keys get
contains "44 w 80 102030" "w takes the colour"
expect 0 "every key off" "$ctl" --simulate "keyboard-wired:$state" lighting keys set --off
expect 0 "keys after --off" "$ctl" --simulate "keyboard-wired:$state" lighting keys get
contains "0 esc 3 000000" "esc dark"

# The palette's favourites persist in the user's palette file, made from the default.
expect 0 "palette list" "$ctl" lighting palette list
contains "presets: FF0000" "default presets"
contains "favourites: - -" "no favourites yet"
expect 0 "palette add" "$ctl" lighting palette add 00aaff
contains "favourite 0: 00AAFF" "first slot"
expect 0 "palette add another" "$ctl" lighting palette add 123456
expect 0 "palette list after adding" "$ctl" --json lighting palette list
contains '"00AAFF",' "kept"
contains '"123456",' "second kept"
expect 2 "palette add of a bad colour" "$ctl" lighting palette add blue
for i in $(seq 3 20); do "$ctl" lighting palette add 000001 >/dev/null; done
expect 1 "palette add with every slot filled" "$ctl" lighting palette add 000002
contains "every favourite slot is filled" "the refusal says why"

finish
