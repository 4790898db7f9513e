#!/usr/bin/env bash
# moskeralctl profile show only reads: a profile lacking members the default profile supplies
# is shown completed and left byte for byte as it was.
set -u
ctl=$1
source "$(dirname "$0")/../support/ctl_test_lib.sh"
export XDG_DATA_HOME=$scratch/data

expect 0 "the first profile is made" "$ctl" --json profile show
file=$(sed -n 's/^ *"file" : "\(.*\)",\{0,1\}$/\1/p' <<<"$last")
[ -f "$file" ] || { echo "FAIL: no profile file in: $last"; exit 1; }
python3 - "$file" <<'PY'
import json, sys
path = sys.argv[1]
with open(path) as f:
    document = json.load(f)
section = document["Device"][0]
del section["LightInfo"]
section["KeyList"] = section["KeyList"][:2]
with open(path, "w") as f:
    json.dump(document, f)
PY
before=$(sha256sum "$file")
expect 0 "profile show" "$ctl" profile show
contains "light effect " "light settings shown"
contains " 169  0x" "key list completed from the default profile"
[ "$(sha256sum "$file")" = "$before" ] || { echo "FAIL: profile show rewrote $file"; failures=$((failures + 1)); }
finish
