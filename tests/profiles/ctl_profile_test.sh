#!/usr/bin/env bash
# moskeralctl profile: what reads writes nothing (and works on a data folder that cannot be
# written), names are checked, an export replaces nothing it should not, and an import with a
# setting out of range is refused with the reason.
set -u
ctl=$1
source "$(dirname "$0")/../support/ctl_test_lib.sh"
export XDG_DATA_HOME=$scratch/data
folder="$XDG_DATA_HOME/DRAVUN MOSKERAL Device/keyboard"

fail() {
    echo "FAIL: $1"
    failures=$((failures + 1))
}
# Names, inodes, times and contents: a rewrite with the same bytes still shows.
snapshot() {
    (cd "$folder" && ls -ai --full-time . | sed 1d | sort && md5sum -- *)
}

expect 0 "list on a fresh account" "$ctl" profile list
expect 1 "show on a fresh account" "$ctl" profile show
contains "no such profile" "show says there is none"
[ ! -e "$XDG_DATA_HOME" ] || fail "reading on a fresh account created $(find "$XDG_DATA_HOME")"

expect 0 "create" "$ctl" profile create Gaming
expect 1 "an empty name" "$ctl" profile create ""
contains "the name is blank" "empty name refused"
expect 1 "a name with a line break" "$ctl" profile create $'two\nlines'
contains "control characters" "control characters refused"
expect 1 "a rename to an escape sequence" "$ctl" profile rename Gaming $'\e[31mred'
contains "control characters" "escape refused"
expect 0 "list" "$ctl" profile list
contains "Gaming" "created profile listed"
if grep -q "profile2" <<<"$last"; then fail "an empty name became profile2"; fi

before=$(snapshot)
expect 0 "list again" "$ctl" --json profile list
contains '"name" : "Gaming"' "json list"
expect 0 "show" "$ctl" profile show Gaming
contains "light effect" "show prints the lighting"
expect 0 "export" "$ctl" profile export Gaming "$scratch/out.json"
[ "$(snapshot)" = "$before" ] || fail "reading commands changed the data folder"

echo "the user's notes" >"$scratch/notes.json"
expect 1 "export onto an existing file" "$ctl" profile export Gaming "$scratch/notes.json"
contains "--force" "the refusal names --force"
[ "$(cat "$scratch/notes.json")" = "the user's notes" ] || fail "an existing file was replaced"
expect 0 "export onto an existing file with --force" "$ctl" profile export Gaming \
    "$scratch/notes.json" --force
cmp -s "$scratch/notes.json" "$scratch/out.json" || fail "--force did not write the profile"
echo precious >"$scratch/victim"
ln -s "$scratch/victim" "$scratch/link.json"
expect 1 "export onto a link with --force" "$ctl" profile export Gaming "$scratch/link.json" \
    --force
contains "not a plain file" "the link refused"
[ -L "$scratch/link.json" ] && [ "$(cat "$scratch/victim")" = precious ] ||
    fail "the link or its target changed"
expect 1 "export onto a device" "$ctl" profile export Gaming /dev/null --force

sed 's/"SelectItem" : [0-9]*/"SelectItem" : 300/' "$scratch/out.json" >"$scratch/Wrapped.json"
expect 1 "import with an effect number out of range" "$ctl" profile import "$scratch/Wrapped.json"
contains "LightInfo.SelectItem is 300, not a whole number from 0 to 255" "the reason"
[ "$(snapshot)" = "$before" ] || fail "a refused import changed the data folder"

# A data folder that truly cannot be written, even by root: a read-only mount of its own.
if unshare -m true 2>/dev/null &&
    unshare -m sh -c 'mount --bind -o ro "$1" "$1"' sh "$XDG_DATA_HOME" 2>/dev/null; then
    read_only() {
        unshare -m sh -c 'mount --bind -o ro "$1" "$1" && shift && exec "$@"' sh "$XDG_DATA_HOME" \
            "$@"
    }
    expect 0 "list on a read-only data folder" read_only "$ctl" profile list
    contains "Gaming" "read-only list"
    expect 0 "show on a read-only data folder" read_only "$ctl" profile show Gaming
    expect 0 "export from a read-only data folder" read_only "$ctl" profile export Gaming \
        "$scratch/from-read-only.json"
    cmp -s "$scratch/from-read-only.json" "$scratch/out.json" || fail "read-only export differs"
    expect 1 "create on a read-only data folder" read_only "$ctl" profile create Third
    contains "cannot be written" "the write failure reported"
else
    echo "note: no read-only mount here; the read-only folder runs were left out"
fi
[ "$(snapshot)" = "$before" ] || fail "the data folder changed"

finish
